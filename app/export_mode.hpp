#pragma once
// -export ALIGNMENT.aln NAME [-pairBy ...] [-fitAtoms ...]: the alignment's scene written as the viewer's "output
// header" export writes it, without a window or a display.

// argv[1] is "-export". Returns the exit status: 0 when every file was written.
int exportMode(int argc, char** argv);
