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

    bool isBase() const { return category == "Base"; }
    // The radix of a "Base" row. The table only holds 2, 8, 10, 12 and 16; the range check keeps
    // the conversion to int defined should a row ever hold something else.
    int radix() const { return offset >= 2.0 && offset <= 16.0 ? static_cast<int>(offset) : 10; }
};

// Built once and never resized afterwards, so references to rows stay valid for the run.
using UnitTable = std::vector<UnitEntry>;

// Fills state.unitTable with the 75 rows, in the order of the unit lists.
void buildUnitTable(EngineState& state);

// The row named exactly `name`; the row "2" when there is none.
const UnitEntry& findUnit(const EngineState& state, std::string_view name);

}  // namespace abaquin
