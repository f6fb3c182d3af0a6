// The base, decimals and angle-unit selectors: chosen from their lists or typed into their edit
// fields, each change confirmed on the status line.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

void applyBase(EngineState& state, const std::string& baseText);

// A new base starts a new line, in the expression field only when it holds text.
void onBaseSelected(EngineState& state, const std::string& selected, bool fieldHoldsText);
void onBaseTyped(EngineState& state, const std::string& editText, bool fieldHoldsText);
void onBaseFocus(EngineState& state);
void onDecimalsSelected(EngineState& state, const std::string& selected);
void onDecimalsTyped(EngineState& state, const std::string& editText);
void onDecimalsFocus(EngineState& state);
void onAngleSelected(EngineState& state, const std::string& selected);

}  // namespace abaquin
