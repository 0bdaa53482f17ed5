#pragma once
// How the headless commands end on an error: an ERROR line on standard output and
// exit status 1.

#include <string>

// "ERROR: message". Returns 1.
int commandError(const std::string& message);
// Prints a message that is complete already ("ERROR: ...\n"). Returns 1.
int printedError(const std::string& message);
