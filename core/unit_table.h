// The 75 units of the conversion panel, with their categories and the factors that carry a value
// to and from the base unit of each category. The three angle rows also serve as angle units.
#pragma once

#include <span>
#include <string_view>

namespace abaquin {

// One row of the constant unit table; its texts are Windows-1252 bytes.
struct UnitEntry {
    std::string_view name;      // item text in the unit lists; unique
    std::string_view symbol;    // written after a number of this unit in a conversion message
    std::string_view category;  // "d", "v", "t", "m", "a", "s", "\xF8" (pipe diameter) or "Base"
    double factor;              // base units in one unit; 0 for "Base" rows
    double offset;              // added after the factor (temperatures); the radix for "Base" rows

    bool isBase() const { return category == "Base"; }
    // The radix of a "Base" row. The table only holds 2, 8, 10, 12 and 16; the range check keeps
    // the conversion to int defined should a row ever hold something else.
    int radix() const { return offset >= 2.0 && offset <= 16.0 ? static_cast<int>(offset) : 10; }
};

// The rows in the order of the unit lists. They are constant for the run, so a reference to a
// row (the angle unit of every calculator) never dangles.
std::span<const UnitEntry> unitTable();

// The row named exactly `name`; the row "2" when there is none.
const UnitEntry& findUnit(std::string_view name);

}  // namespace abaquin
