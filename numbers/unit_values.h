// Values carried between the units of the unit table and their base units.
#pragma once

#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/settings.h"
#include "core/unit_table.h"

namespace abaquin {

// The value written in `text`, in the row's unit, carried into the category's base unit. The
// text is read as `format` writes it; `error` is set as parseNumber sets it.
double toBaseUnit(const NumberFormat& format, const UnitEntry& row, const std::string& text,
                  ErrorCode& error);

// A value in the base unit, carried into the row's unit and written in `format`.
std::string fromBaseUnit(const NumberFormat& format, const UnitEntry& row, double value);

// The leading decimal number of a unit text, group separators removed first.
double readDecimal(std::string_view text);

}  // namespace abaquin
