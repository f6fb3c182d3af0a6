// The `show` line of abaquin-cli: the window's fields and the engine state as one JSON object.
#pragma once

#include <optional>
#include <string>

#include "engine/engine_state.h"
#include "ui/headless_window.h"

namespace abaquin {

// Strings are written in UTF-8; numbers as the shortest text that reads back to the same double,
// the non-finite ones as the strings "inf", "-inf" and "nan".
std::string stateJson(const HeadlessWindow& window, const EngineState& state, int beeps,
                      const std::optional<HelpRequest>& help);

}  // namespace abaquin
