#include "common/text_numbers.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

double atofTokenGeneral(std::string_view token)
{
    const char* tokenEnd = token.data() + token.size();
    const char* start = skipCSpace(token.data(), tokenEnd);
    std::string_view s(start, static_cast<std::size_t>(tokenEnd - start));
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars takes no sign of its own here: "+-1" is no number for atof either.
    if (s.empty() || s[0] == '+' || s[0] == '-')
        return 0.0;

    const char* first = s.data();
    auto format = std::chars_format::general;
    // Hexadecimal needs a digit after the prefix ("0x.8" counts); otherwise atof
    // reads the "0" before the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        (isHexDigit(s[2]) || (s[2] == '.' && s.size() > 3 && isHexDigit(s[3])))) {
        format = std::chars_format::hex;
        first += 2;
    }

    double value = 0.0;
    const std::errc ec = std::from_chars(first, s.data() + s.size(), value, format).ec;
    if (ec == std::errc::result_out_of_range) {
        // Rare: let strtod choose between HUGE_VAL, zero and a subnormal, as atof does.
        const std::string copy(token);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}
