// '(' saves the level being built on the parenthesis stack and starts a fresh one; ')' finishes
// the inner level and hands its value to the outer level as its operand.
#pragma once

#include "core/engine_state.h"

namespace abaquin {

void openParenthesis(EngineState& state);
void closeParenthesis(EngineState& state);

}  // namespace abaquin
