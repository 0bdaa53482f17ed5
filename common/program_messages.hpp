#pragma once
// The one place the program's messages to its user pass through: each is printed on
// standard output exactly as given (and flushed, for readers on a pipe), and the last
// one is kept, so a window can show it too.

#include <string>

// printf-style; the text usually ends with a newline.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...);

// Says that the program's output replaced a file of that name; the writer checks
// whether the file existed before it opened it.
void sayReplaced(const std::string& path);

// The last message said, without its final newline; empty before the first.
const std::string& lastMessage();
// True when the last message is an error: it begins with "ERROR".
bool lastMessageIsError();
// Calls listener after every message from now on (one listener; null for none).
void onMessage(void (*listener)());
// Counts the messages said; it changes with every message, repeated texts included.
unsigned long messageCount();
