// The 75 units of the conversion panel, with their categories and the factors that carry a value
// to and from the base unit of each category. The three angle rows also serve as angle units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

struct EngineState;

struct UnitEntry {
    std::string name;      // item text in the unit lists; unique
    std::string symbol;    // written after a number of this unit in a conversion message
    std::string category;  // "d", "v", "t", "m", "a", "s", "\xF8" (pipe diameter) or "Base"
    double factor;         // base units in one unit; 0 for "Base" rows
    double offset;         // added after the factor (temperatures); the radix for "Base" rows
};

// Built once and never resized afterwards, so references to rows stay valid for the run.
using UnitTable = std::vector<UnitEntry>;

// Fills state.unitTable with the 75 rows, in the order of the unit lists.
void buildUnitTable(EngineState& state);

// The row named exactly `name`; the row "2" when there is none.
const UnitEntry& findUnit(const EngineState& state, std::string_view name);

// The value written in `text`, in the row's unit, carried into the category's base unit.
// Reads with parseNumber, which sets state.errorCode.
double toBaseUnit(EngineState& state, const UnitEntry& row, const std::string& text);

// A value in the base unit, carried into the row's unit and written as display text.
std::string fromBaseUnit(const EngineState& state, const UnitEntry& row, double value);

// The leading decimal number of a unit text, group separators removed first.
double readDecimal(std::string_view text);

}  // namespace abaquin
