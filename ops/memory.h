// The memory register and its three keys.
#pragma once

#include "core/engine_state.h"

namespace abaquin {

void memoryAdd(EngineState& state);       // "M+"
void memorySubtract(EngineState& state);  // "M-"
void memoryRecall(EngineState& state);    // "MR"

}  // namespace abaquin
