// '(' saves the level being built on the parenthesis stack and starts a fresh one; ')' finishes
// the inner level and hands its value to the outer level as its operand.
#pragma once

#include "core/engine_state.h"

namespace abaquin {

void openParenthesis(EngineState& state);
void closeParenthesis(EngineState& state);
// Takes back the most recent ')' when nothing was entered after it, so that what follows goes on
// inside the group: the two levels come back as they were before it. False, with nothing
// changed, when there is no such ')'.
bool reopenParenthesis(EngineState& state);

}  // namespace abaquin
