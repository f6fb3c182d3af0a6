// The main window's own operations, shared by every front end: its set-up and the exit request.
#pragma once

#include "engine/engine_state.h"

namespace abaquin {

// Builds what a new window needs before it takes input. The front end has already attached its
// Display to the state.
void setUpMainWindow(EngineState& state);

// The exit request (the "Exit" button, Esc, the close box): asks whether to leave; on yes the
// calculation is dropped and the window closes.
void onCancel(EngineState& state);

}  // namespace abaquin
