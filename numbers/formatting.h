// How values are written: fixed decimals with grouping (NORMAL, FINANCE), 15 significant
// digits (SCIENCE), hours/degrees-minutes-seconds (sexagesimal), or the integer part in
// another base. Never uses the C locale.
#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"

namespace abaquin {

// A magnitude as `count` significant decimal digits (1 to 17), correctly rounded, with the power
// of ten that the first digit stands for. Locale-free; the forms of this file build on it.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(double magnitude, int count);

// How infinities and NaN are written: as words a French reader understands, never "inf" or
// "nan". A NaN has no sign worth showing, so it is never written with '-'. parseNumber reads the
// words back as the values they name.
inline constexpr std::string_view InfinityWord = "infini";
inline constexpr std::string_view UndefinedWord =
    "ind\xE9"
    "fini";

// "infini", "-infini" or "indéfini" for a value that is not finite.
std::string nonFiniteText(double v);

// A whole number in decimal digits, without the locale.
std::string integerText(long long value);

// A shown number without its digit grouping and the blank that stands for a plus sign, as a
// script or a spreadsheet reads it: " 1,048,576" gives "1048576".
std::string withoutGrouping(std::string_view shown);

// Writes v in the base, notation and number of decimals of `format`.
std::string formatNumber(const NumberFormat& format, double v);

// The integer part of v in `radix` (2 to 16), after "-" or a blank.
std::string formatInBase(double v, int radix);

}  // namespace abaquin
