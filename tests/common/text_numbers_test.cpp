#include "common/text_numbers.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Same double, bit for bit; NaNs only by their sign (the C library keeps the
// digits of "nan(12)" as a payload, which means nothing for a coordinate).
void expectSameAsAtof(const std::string& token)
{
    const double ours = atofToken(token);
    const double theirs = std::atof(token.c_str());
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours) && std::signbit(ours) == std::signbit(theirs)) << "token [" << token << "]";
        return;
    }
    EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0)
        << "token [" << token << "]: " << ours << " vs atof " << theirs;
}

TEST(AtofToken, AgreesWithAtofOnEveryKindOfToken)
{
    const std::vector<std::string> tokens = {
        // plain decimals, signs, partial forms
        "0", "1", "-6.132", "15.430", "+1.5", "-0", "-0.000", ".5", "-.5", "5.", "00012.5000", "0.1", "0.3",
        "9007199254740993", "9007199254740992.5", "123456789012345678", "12345678901234567890",
        "0.000000000000000000000001", "1234567.8901234567", "-99.99999",
        // no number at all
        "", "-", "+", ".", "-.", "abc", "+-1", "-+1", "--1", "e5",
        // trailing characters
        "1.5abc", "1,5", "1.2.3", "7x", "2.9", "1e", "1e+", "1.5e-",
        // exponents
        "1e5", "1E-3", "-2e1", "2.5e+3", "1e308", "1.7976931348623157e308",
        // out of range
        "1e400", "-1e400", "1e-400", "4e-320", "2.4703282292062328e-324",
        // hexadecimal
        "0x1A", "0X1a", "-0x10", "0x", "0xg", "0x.8", "0x1p3", "0x1.8p-1", "0x1p99999",
        // infinities and NaNs
        "inf", "-inf", "INF", "infinity", "Infinity", "infinit", "nan", "-nan", "NaN", "nan(12)", "nanx",
        // leading white space, which atof skips (a PDB field may begin with a tab)
        "\v1.5", "\f-2", "\v\f3", "\t1.5", " \r\n-2", "\t+0x1p3", "\t", " \t-",
    };
    for (const std::string& token : tokens)
        expectSameAsAtof(token);
}

TEST(AtofToken, AgreesWithAtofOnRandomDecimals)
{
    // Random signs, integer and fraction lengths, with and without exponent: the
    // one-pass conversion must round exactly as the C library does.
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<int> length(0, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> choice(0, 9);
    for (int i = 0; i < 200000; ++i) {
        std::string token;
        const int sign = choice(random);
        if (sign == 0)
            token += '-';
        else if (sign == 1)
            token += '+';
        const int whole = length(random) % (i % 2 ? 4 : 21);
        for (int k = 0; k < whole; ++k)
            token += static_cast<char>('0' + digit(random));
        if (choice(random) < 8) {
            token += '.';
            const int fraction = length(random) % (i % 3 ? 7 : 21);
            for (int k = 0; k < fraction; ++k)
                token += static_cast<char>('0' + digit(random));
        }
        if (choice(random) == 0)
            token += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        expectSameAsAtof(token);
        if (HasFailure())
            return;
    }
}

TEST(AtoiToken, ReadsSignAndDigitsAndClampsOverflow)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"3.7", 3},
        {"2.9", 2},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"0x10", 0},
        {"-0", 0},
        {"007", 7},
        {"\v5", 5},
        {"\f-6", -6},
        {"\t 7", 7},
        {"\r\n-8", -8},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond the int range: clamped rather than wrapped.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& [token, expected] : cases)
        EXPECT_EQ(atoiToken(token), expected) << "token [" << token << "]";
}

TEST(ParseDecimalIntegerWide, ReadsEightCharactersButStopsAtTheEndItIsGiven)
{
    // In a line the parser looks at eight characters at once; digits that follow
    // the end of the token must still not count.
    for (const std::string token : {"0", "7", "-1", "+25", "1234567", "-7654321", "12345678", "123456789012",
                                    "-2147483649", "7x", "-", "x", "00000009"}) {
        const std::string buffer = token + "98765432";
        const char* end = buffer.data() + token.size();
        int value = -99;
        const char* stop = parseDecimalIntegerWide(buffer.data(), end, buffer.data() + buffer.size(), value);
        EXPECT_EQ(value, atoiToken(token)) << token;
        int reference = -99;
        EXPECT_EQ(stop, parseDecimalInteger(buffer.data(), end, reference)) << token;
    }
}

TEST(AtoiToken, AgreesWithAtoiInsideTheIntRange)
{
    for (const char* token : {"0", "1", "-1", "65536", "-123456789", "2147483647", "-2147483648", "1e5"})
        EXPECT_EQ(atoiToken(token), std::atoi(token)) << token;
}

} // namespace
