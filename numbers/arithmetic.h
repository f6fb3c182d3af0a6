// What the operators' computations share: the verdict on a computed value, and angles carried
// to and from radians through their display text.
#pragma once

#include "core/engine_state.h"
#include "core/settings.h"
#include "core/unit_table.h"

namespace abaquin {

// NegativeOperand for a NaN, Overflow for an infinity, None otherwise.
ErrorCode classifyResult(double value);

// Angles in `angleUnit` (a row of the unit table), carried through their text in `format`.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle);
double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians);

}  // namespace abaquin
