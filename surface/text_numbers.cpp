#include "surface/text_numbers.hpp"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// The blanks that atof and atoi skip before a number.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isCSpace(s[i]))
        ++i;
    return s.substr(i);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

double atofToken(std::string_view token)
{
    std::string_view s = skipSpace(token);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars takes no sign of its own here: "+-1" is no number for atof either.
    if (s.empty() || s[0] == '+' || s[0] == '-')
        return 0.0;

    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto format = std::chars_format::general;
    // Hexadecimal needs a digit after the prefix ("0x.8" counts); otherwise atof
    // reads the "0" before the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        (isHexDigit(s[2]) || (s[2] == '.' && s.size() > 3 && isHexDigit(s[3])))) {
        format = std::chars_format::hex;
        first += 2;
    }

    double value = 0.0;
    const std::errc ec = std::from_chars(first, last, value, format).ec;
    if (ec == std::errc::result_out_of_range) {
        // Rare: let strtod choose between HUGE_VAL, zero and a subnormal, as atof does.
        std::string copy(token);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

int atoiToken(std::string_view token)
{
    std::string_view s = skipSpace(token);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    long long magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;  // saturated: more digits cannot lower it
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}
