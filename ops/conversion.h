// The conversion panel: two unit lists and two arrows that convert the current operand.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

void selectLeftUnit(EngineState& state, const std::string& selected);
void selectRightUnit(EngineState& state, const std::string& selected);
void convertLeftToRight(EngineState& state);
void convertRightToLeft(EngineState& state);

// The conversion line for the current operand, from one unit to another.
std::string convertUnits(EngineState& state, const std::string& prefix,
                         const std::string& sourceName, const std::string& targetName);

}  // namespace abaquin
