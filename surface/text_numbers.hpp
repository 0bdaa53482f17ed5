#pragma once
// Number conversion of one whitespace-free token, with the results of the C
// library's atof and atoi on that token, but without copying it into a
// NUL-terminated buffer.

#include <string_view>

// As atof: optional sign, then a decimal or hexadecimal ("0x") number, "inf",
// "infinity" or "nan"; stops at the first character that does not fit; 0 when
// the token does not begin with a number. Out-of-range values give +-HUGE_VAL or
// the underflowed value, as atof does.
double atofToken(std::string_view token);

// As atoi: optional sign and decimal digits, the rest ignored; 0 without digits.
// Values beyond the int range are clamped to INT_MIN or INT_MAX.
int atoiToken(std::string_view token);
