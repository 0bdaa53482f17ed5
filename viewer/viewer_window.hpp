#pragma once
// The viewer window: opened once per process, after glutInit.

#include "structure_drawing/structure_look.hpp"

#include <optional>

class PocketAlignment;

// Opens the drawing window and its Controls window, places the alignment's entries
// (when there is one) with every structure in `look` when one is given, and sets up
// the OpenGL state; the drawing window is current afterwards.
void openViewer(PocketAlignment* alignment, std::optional<StructureLook> look = std::nullopt);
// openViewer, then the GLUT main loop; never returns. Closing either window ends the process.
[[noreturn]] void runViewer(PocketAlignment* alignment, std::optional<StructureLook> look = std::nullopt);
