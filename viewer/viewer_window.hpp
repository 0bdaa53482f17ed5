#pragma once
// The viewer window: opened once per process, after glutInit.

class PocketAlignment;

// Opens the drawing window and its Controls window, places the alignment's entries
// (when there is one) and sets up the OpenGL state; the drawing window is current afterwards.
void openViewer(PocketAlignment* alignment);
// openViewer, then the GLUT main loop; never returns. Closing either window ends the process.
[[noreturn]] void runViewer(PocketAlignment* alignment);
