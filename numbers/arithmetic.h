// What each operator code computes from the current Token's operands, with the domain checks
// that turn impossible computations into an error code. Displays nothing.
#pragma once

#include "core/engine_state.h"

namespace abaquin {

// Applies `code` to currentToken.left and .right; writes accumulator, errorCode, the Token's
// savedLeft, savedRight, lastOp and result (and secondaryResult for 'd').
void applyOperator(EngineState& state, OperatorCode code);

// NegativeOperand for a NaN, Overflow for an infinity, None otherwise.
ErrorCode classifyResult(double value);

// Angles in `angleUnit` (a row of the unit table), carried through their text in `format`.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle);
double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians);

}  // namespace abaquin
