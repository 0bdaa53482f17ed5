#pragma once
// The error of an input the program cannot go on with: a malformed file, a pocket
// that cannot be fitted, tables that disagree. The library throws it and never ends
// the process; the program's edge prints what() and ends with status 1.

#include <stdexcept>
#include <string>

class InputError : public std::runtime_error {
public:
    // message: the lines to print on standard output, each ending in a line feed
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// Window callbacks run inside the toolkit's C frames, which an exception must not
// cross: they hand the error to the handler that the program's edge has set.
using InputErrorHandler = void (*)(const InputError&);
void setInputErrorHandler(InputErrorHandler handler);
// Calls the handler; with none set, or when it returns, the error is thrown on.
[[noreturn]] void raiseInputError(const InputError& error);
