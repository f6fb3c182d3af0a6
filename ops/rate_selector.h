// The rate used by the tax and financial operators: picked from a list or typed, ended by '%'.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

void selectRate(EngineState& state, const std::string& selected);
void typeRate(EngineState& state, const std::string& editText);
void promptRate(EngineState& state);

}  // namespace abaquin
