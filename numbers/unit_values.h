// Values carried between the units of the unit table and their base units.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/unit_table.h"

namespace abaquin {

// The value written in `text`, in the row's unit, carried into the category's base unit.
// Reads with parseNumber, which sets state.errorCode.
double toBaseUnit(EngineState& state, const UnitEntry& row, const std::string& text);

// A value in the base unit, carried into the row's unit and written as display text.
std::string fromBaseUnit(const EngineState& state, const UnitEntry& row, double value);

// The leading decimal number of a unit text, group separators removed first.
double readDecimal(std::string_view text);

}  // namespace abaquin
