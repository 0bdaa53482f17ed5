#pragma once
// Number conversion of one token of a line (a surface file's word, a PDB record's
// field), with the results of the C library's atof and atoi on that token, but
// without copying it into a NUL-terminated buffer. Plain decimals, the bulk of
// every input file, take an inline fast path.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

double atofTokenGeneral(std::string_view token);

// The fast path of atof: reads [sign] digits [. digits] at `p`, with at most 19
// digits and a mantissa up to 2^53. Mantissa and power of ten are then exact
// doubles, so one correctly rounded division gives the correctly rounded value, as
// atof does. Returns the end of the number, or nullptr (value untouched) when the
// text there is no such plain decimal.
inline const char* parsePlainDecimal(const char* p, const char* end, double& value)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (p != end && *p == '.')
        for (++p; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits, ++fractionDigits)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0 || digits > 19 || mantissa > (std::uint64_t{1} << 53) || fractionDigits > 22)
        return nullptr;
    const double magnitude = static_cast<double>(mantissa) / powersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return p;
}

// As atof: optional sign, then a decimal or hexadecimal ("0x") number, "inf",
// "infinity" or "nan"; stops at the first character that does not fit; 0 when
// the token does not begin with a number. Out-of-range values give +-HUGE_VAL or
// the underflowed value, as atof does. A NaN keeps its sign but no payload.
inline double atofToken(std::string_view token)
{
    double value = 0.0;
    const char* end = token.data() + token.size();
    if (parsePlainDecimal(token.data(), end, value) == end)
        return value;
    return atofTokenGeneral(token);
}

// Reads [sign] digits at `p` as atoi does (0 without digits; values beyond the int
// range clamped to INT_MIN or INT_MAX) and returns the end of what it read.
inline const char* parseDecimalInteger(const char* p, const char* end, int& value)
{
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p)
        if ((magnitude = magnitude * 10 + (*p - '0')) > limit)
            magnitude = limit;  // saturated: more digits cannot lower it
    if (negative)
        value = static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return p;
}

// Eight characters at `p` as one little-endian word (the first character lowest).
inline std::uint64_t loadEight(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// How many of the eight characters of `word` lead with a decimal digit. Bytes after
// the first non-digit may be disturbed by borrows and carries; they do not count.
inline int leadingDigits(std::uint64_t word)
{
    const std::uint64_t nonDigit = ((word - 0x3030303030303030) | (word + 0x4646464646464646)) & 0x8080808080808080;
    return nonDigit ? std::countr_zero(nonDigit) / 8 : 8;
}

// The value of the first n (1..8) digits of `word`: the digits move to the top
// bytes, behind zeros as leading digits, and are combined pairwise.
inline std::uint64_t digitsValue(std::uint64_t word, int n)
{
    word <<= 8 * (8 - n);
    word = ((word & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return ((word & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
}

// As parseDecimalInteger, but numbers of up to seven digits are read in one step
// without a branch per digit, looking at eight characters, which may reach past
// `end` but never past `readableEnd`.
inline const char* parseDecimalIntegerWide(const char* p, const char* end, const char* readableEnd, int& value)
{
    const char* digits = p + (p != end && (*p == '+' || *p == '-'));
    if (readableEnd - digits >= 8) {
        const std::uint64_t word = loadEight(digits);
        const int n = static_cast<int>(std::min<std::ptrdiff_t>(leadingDigits(word), end - digits));
        if (n < 8) {
            const int magnitude = n ? static_cast<int>(digitsValue(word, n)) : 0;
            value = digits != p && *p == '-' ? -magnitude : magnitude;
            return digits + n;
        }
    }
    return parseDecimalInteger(p, end, value);
}

// The white space that atoi and atof skip before a number.
inline const char* skipCSpace(const char* p, const char* end)
{
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    return p;
}

// As atoi: optional sign and decimal digits, the rest ignored; 0 without digits.
// Values beyond the int range are clamped to INT_MIN or INT_MAX.
inline int atoiToken(std::string_view token)
{
    const char* end = token.data() + token.size();
    int value = 0;
    parseDecimalInteger(skipCSpace(token.data(), end), end, value);
    return value;
}
