#include "numbers/unit_values.h"

#include "numbers/formatting.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

// The display's digit-group separator; readDecimal has no state to ask, and it never changes.
constexpr char GroupSeparator = ',';

}  // namespace

double toBaseUnit(EngineState& state, const UnitEntry& row, const std::string& text) {
    if (row.isBase()) return parseNumber(state, text, row.radix());
    // Always read in base 10, whatever the calculator's base: unit texts are decimal.
    return parseNumber(state, text, 10) * row.factor + row.offset;
}

std::string fromBaseUnit(const EngineState& state, const UnitEntry& row, double value) {
    if (row.isBase()) return formatInBase(value, row.radix());
    return formatNumber(state, (value - row.offset) / row.factor);
}

double readDecimal(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char ch : text) {
        if (ch != GroupSeparator) plain += ch;
    }
    return decimalReading(plain);
}

}  // namespace abaquin
