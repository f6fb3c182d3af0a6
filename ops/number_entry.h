// Number entry: digit, point, sign, exponent and constant keys build the operand text of the
// current Token and the expression text. Nothing is computed here.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

// One number character; the sign key arrives as SignKey. `show` is false when keyboard mode
// replays a typed line.
void enterDigit(EngineState& state, char ch, bool show);

// A whole operand text at once: pi, the constant e, a recalled memory value.
void enterConstant(EngineState& state, const std::string& text, bool show);

// The keys whose action is more than one enterDigit call.
void pressExponentKey(EngineState& state);   // "e": the exponent letter, SCIENCE only
void pressEConstantKey(EngineState& state);  // "ex": the constant e, SCIENCE only
void pressPiKey(EngineState& state);         // "¶": the constant pi, every mode

}  // namespace abaquin
