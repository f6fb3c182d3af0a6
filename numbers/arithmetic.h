// Applying an operator to the current Token's operands: the computation itself is the
// operator's row (numbers/operators.h); here the operands are saved and the verdict stored.
// Displays nothing.
#pragma once

#include "core/engine_state.h"

namespace abaquin {

// Applies `code` to currentToken.left and .right; writes accumulator, errorCode, the Token's
// savedLeft, savedRight, lastOp and result (and secondaryResult for 'd'). Code 0 copies the left
// operand and keeps the pending verdict; a code in no row is InvalidOperator.
void applyOperator(EngineState& state, OperatorCode code);

// NegativeOperand for a NaN, Overflow for an infinity, None otherwise.
ErrorCode classifyResult(double value);

// Angles in `angleUnit` (a row of the unit table), carried through their text in `format`.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle);
double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians);

}  // namespace abaquin
