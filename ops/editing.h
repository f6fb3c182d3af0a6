// The four keys that edit the calculation instead of extending it: backspace, clear entry,
// clear all and sign change.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

void backspace(EngineState& state);  // undo the newest entry of the key history
// Abandons the calculation and starts a new line; a new line only in a field that holds text,
// which the event that runs it tells.
void clearEntry(EngineState& state, bool fieldHoldsText);
// The record becomes `record`, a tape kept from an earlier window, and the calculator starts
// after it as clear entry leaves it: a new line, nothing pending, the result at zero.
void restoreRecord(EngineState& state, std::string record);
void clearAll(EngineState& state);    // memory, expression, selectors' texts, units, status
void changeSign(EngineState& state);  // toggle a leading '-' on the operand text

// Backspace's step after an operator or function key is removed: puts back the operands and
// the operator that were current before it.
void restoreOperands(EngineState& state);

}  // namespace abaquin
