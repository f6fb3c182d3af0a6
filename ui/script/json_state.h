// The `show` line of an event script: the window's fields and the engine state as one JSON object.
#pragma once

#include <string>

#include "core/engine_state.h"
#include "ui/script/script_player.h"

namespace abaquin {

// Strings are written in UTF-8; numbers as the shortest text that reads back to the same double,
// the non-finite ones as the strings "inf", "-inf" and "nan".
std::string stateJson(const WindowView& window, const EngineState& state);

}  // namespace abaquin
