// The operating mode selector: NORMAL, FINANCE, SCIENCE or the sexagesimal mode.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

// The mode selector's selection changed; `selected` is the item text, empty when none.
void selectMode(EngineState& state, const std::string& selected);

}  // namespace abaquin
