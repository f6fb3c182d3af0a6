// A session of keypad calculations for the benchmarks: the keys a user would press, entered
// through the engine's own entry operations, so that the record holds what weeks of use leave.
#pragma once

#include <string_view>

#include "core/engine_state.h"

namespace abaquin {

// Presses one keypad key: a digit or '.', an operator code ('x' multiplies, '-' subtracts, 'V'
// is the square root), '(' or ')', or '\b' for backspace. `show` is what the keypad passes;
// false writes nothing to the window, as a replayed typed line does.
void pressKey(EngineState& state, char key, bool show);

void pressKeys(EngineState& state, std::string_view keys, bool show);

// Enters `count` completed calculations, varied ones taken in turn from a short list, without
// showing them.
void enterCalculations(EngineState& state, int count);

}  // namespace abaquin
