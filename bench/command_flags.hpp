#pragma once
// The benchmarks' own command-line flags, taken out before Google Benchmark sees the rest.

#include <cstring>
#include <string>

// True, with value set, when arg is "--name=value".
inline bool takeFlag(const char* arg, const char* name, std::string& value)
{
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return false;
    value = arg + n + 1;
    return true;
}
