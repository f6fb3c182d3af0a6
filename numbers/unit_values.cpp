/*
 * Converts by way of a base unit: text is parsed and scaled into it, then scaled back out and
 * formatted, while base rows use their radix without scaling.
 */
#include "numbers/unit_values.h"

#include "numbers/formatting.h"
#include "numbers/parsing.h"

namespace abaquin {

double toBaseUnit(const NumberFormat& format, const UnitEntry& row, const std::string& text,
                  ErrorCode& error) {
    if (row.isBase()) return parseNumber(format, text, row.radix(), error);
    // Always read in base 10, whatever the calculator's base: unit texts are decimal.
    return parseNumber(format, text, 10, error) * row.factor + row.offset;
}

std::string fromBaseUnit(const NumberFormat& format, const UnitEntry& row, double value) {
    if (row.isBase()) return formatInBase(value, row.radix());
    // Undoes toBaseUnit in reverse order: with factor 2 and offset 10, 5 became 20, and (20 - 10)
    // / 2 gives 5.
    return formatNumber(format, (value - row.offset) / row.factor);
}

double readDecimal(std::string_view text) {
    // decimalReading stops at the first character that cannot continue a number, so a separator
    // left in would cut the value short.
    std::string plain;
    plain.reserve(text.size());
    for (char ch : text) {
        if (ch != GroupSeparator) plain += ch;
    }
    return decimalReading(plain);
}

}  // namespace abaquin
