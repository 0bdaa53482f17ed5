#include "app/command_errors.hpp"

#include "app/usage.hpp"

#include <cstdio>

int usageError(const std::string& message)
{
    std::printf("ERROR: %s\n", message.c_str());
    printUsage();
    std::fflush(stdout);
    return 1;
}

int commandError(const std::string& message) { return printedError("ERROR: " + message + "\n"); }

int printedError(const std::string& message)
{
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    return 1;
}
