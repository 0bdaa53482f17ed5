/*
 * Both functions flush standard output and return 1, for callers to pass on.
 */
#include "app/command_errors.hpp"

#include <cstdio>

int commandError(const std::string& message) { return printedError("ERROR: " + message + "\n"); }

int printedError(const std::string& message)
{
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    return 1;
}
