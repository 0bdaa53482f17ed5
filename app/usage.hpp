#pragma once
// The usage text: every run mode and option of the command line. `--help` and `-h`
// print it; a malformed command line of a mode that takes options prints it after
// its ERROR line.
#include <string_view>

std::string_view usageText();
// Writes usageText() on standard output.
void printUsage();
// A malformed command line: "ERROR: " and the message on a line, then the usage text;
// returns the exit status 1.
int refuseCommandLine(std::string_view message);
