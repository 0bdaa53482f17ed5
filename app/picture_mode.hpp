#pragma once
// -picture ALIGNMENT.aln FILE.png [WIDTH HEIGHT] [-pairBy ...] [-fitAtoms ...]: the
// alignment's opening scene drawn off screen into a PNG file, without a window or a display.

// argv[1] is "-picture". Returns the exit status: 0 when the file was written.
int pictureMode(int argc, char** argv);
