// The main window's own operations, shared by every front end: its set-up and the exit request.
#pragma once

#include "core/engine_state.h"
#include "ui/window_requests.h"

namespace abaquin {

// Builds what a new window needs before it takes input. The window model is already the
// state's Display.
void setUpMainWindow(EngineState& state);

// The command of both items the window adds to its window menu: they open the about box.
inline constexpr int AboutCommand = 16;

// A command of the window menu. The frame's own commands (move, reduce, close) are the window
// manager's; the about command opens the about box.
void OnSysCommand(WindowRequests& window, int command);

// The exit request (the "Exit" button, Esc, the close box): asks whether to leave; on yes the
// calculation is dropped and the window closes.
void onCancel(EngineState& state, WindowRequests& window);

}  // namespace abaquin
