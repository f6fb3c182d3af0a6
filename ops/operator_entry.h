// Operator keys and '=': strictly left-to-right evaluation, the result display and the running
// record in the expression text.
#pragma once

#include <string>

#include "core/engine_state.h"
#include "numbers/operators.h"

namespace abaquin {

// Fills the operator code strings of a new state from the operator rows; the window's own set-up
// then ends with clear-all.
void setUpEngine(EngineState& state);

void enterOperator(EngineState& state, OperatorCode code, bool show);

// Applies `code` to currentToken.left and .right through its row of the operator table; writes
// accumulator, errorCode, the Token's savedLeft, savedRight, lastOp and result (and
// secondaryResult for 'd'). Code 0 copies the left operand and keeps the pending verdict; a code
// in no row is InvalidOperator. Displays nothing.
void applyOperator(EngineState& state, OperatorCode code);

// Writes an operator into `text`: between operands for infix rows, wrapped around the last
// operand for the others. When `text` is the state's expressionText, `moveMark` lets the
// evaluation mark follow the wrapping; on a scratch text it must be false.
void appendOperatorText(EngineState& state, const OperatorEntry& entry, ExpressionRecord& text,
                        bool moveMark);

// Convenience for the usual case: appendOperatorText on expressionText, moving the mark.
void appendOperatorText(EngineState& state, const OperatorEntry& entry);

// Abandons the calculation and starts a new one on the same expression line.
void startNewCalculation(EngineState& state);

}  // namespace abaquin
