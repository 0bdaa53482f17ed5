#pragma once
// Runs another program for a benchmark and hands back what it printed.

#include <string>
#include <vector>

struct ChildRun {
    std::string output;  // standard output
    double seconds = 0;     // wall time from start to exit, as seen by the caller
    double cpuSeconds = 0;  // user and system time of the child
    int status = -1;     // exit status, -1 when it did not exit normally
};

// argv[0] is looked up in PATH. Standard error is passed through.
ChildRun runChild(const std::vector<std::string>& argv);
