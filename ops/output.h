// The engine's output operations: what the rest of the engine calls to write to the window. They
// add the engine's own side (formatting a value, ending the KeyboardLeft state) to the raw output
// of the Display interface (core/display.h).
#pragma once

#include <string>

#include "core/control_ids.h"
#include "core/display.h"
#include "core/engine_state.h"
#include "core/messages.h"

namespace abaquin {

// Output operations.
// Shows the state's expression record, telling the window how much of it is unchanged since it
// was last shown here.
void showExpression(EngineState& state);
void showStatus(EngineState& state, const std::string& text);
void showResult(EngineState& state, double value);
void showMemory(EngineState& state, double value);
void setSelectorText(EngineState& state, int control, const std::string& text);
void beep(EngineState& state);

// Turns errorCode, the message of a refusal and the key concerned into a status message with a
// beep; real errors start a new calculation. Always leaves errorCode at None.
void reportError(EngineState& state, MessageId refusal, char key);
// The status line reportError writes for the same arguments and the error code in force, without
// writing it or changing anything.
std::string reportText(EngineState& state, MessageId refusal, char key);

}  // namespace abaquin
