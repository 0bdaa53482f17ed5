/*
 * Formats each message once it has been measured, prints it, then updates the kept copy and the
 * count before calling the listener, which therefore already sees the new state.
 */
#include "common/program_messages.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string last;
unsigned long count = 0;
void (*listener)() = nullptr;

} // namespace

void say(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measuring;
    // Measuring uses up a va_list, so the pass that writes the text needs one of its own.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A negative length from a failed measurement still leaves one byte for the terminator.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);

    std::fputs(text.data(), stdout);
    std::fflush(stdout);
    last.assign(text.data());
    while (!last.empty() && last.back() == '\n')
        last.pop_back();
    ++count;
    if (listener != nullptr)
        listener();
}

void onMessage(void (*newListener)()) { listener = newListener; }

void sayReplaced(const std::string& path) { say("Replaced the existing file [%s].\n", path.c_str()); }

const std::string& lastMessage() { return last; }

bool lastMessageIsError() { return last.starts_with("ERROR"); }

unsigned long messageCount() { return count; }
