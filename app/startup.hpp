#pragma once
// Chooses the run mode from the command line and starts it. Returns 0 only when
// the command line selects no mode; a mode never returns.
int startup(int argc, char** argv);
