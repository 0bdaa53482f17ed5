#pragma once
// Chooses the run mode from the command line and starts it. Returns 0 only when
// the command line selects no mode; a mode never returns. An input error, raised
// while a mode starts or inside its windows, prints its message on standard output
// and ends the program with status 1.
int startup(int argc, char** argv);
