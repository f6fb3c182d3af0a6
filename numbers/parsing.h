// How operand texts are read back into values: constants, grouped decimals with exponents,
// whole numbers in bases 2 to 16, and sexagesimal fields. Never uses the C locale.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/settings.h"

namespace abaquin {

// Reads an operand text in `radix`, as `format` writes it (the sexagesimal fields in that notation,
// whatever the radix). Sets `error` to None, or to Overflow when a base reading goes beyond the
// largest double (the value read is then 0).
double parseNumber(const NumberFormat& format, std::string text, int radix, ErrorCode& error);

// The leading decimal number of a text: optional blanks, sign, digits, point, digits, exponent.
// Stops at the first character that cannot continue the number; 0 when there is none.
double decimalReading(std::string_view text);

// Optional blanks, an optional sign, then decimal digits up to the first other character;
// 0 without digits. Saturates instead of overflowing on absurdly long digit runs.
long long integerReading(std::string_view text);

}  // namespace abaquin
