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

// Angles in the current angle unit, carried through their display text.
double toRadians(EngineState& state, double angle);
double fromRadians(EngineState& state, double radians);

}  // namespace abaquin
