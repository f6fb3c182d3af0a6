// Keyboard mode: a whole expression typed into the expression field, tested character by
// character, grouped by operator precedence and replayed through the keypad's entry operations.
#pragma once

#include <string>

#include "engine/engine_state.h"

namespace abaquin {

void onExpressionFocus(EngineState& state);
void onExpressionFocusLost(EngineState& state);
void onExpressionTyped(EngineState& state);
void onEnterKey(EngineState& state);

struct TypedLine {
    std::string text;        // the field's last line, cut after its last '>' or ']'
    int lastLineLength = 0;  // the length of the field's last line before the cut
};
TypedLine readTypedLine(EngineState& state);

// Brackets a typed line and replays it through the entry operations. False when the replay met a
// character it cannot enter: the line is then taken back whole, and the field keeps what was
// typed before that character.
bool evaluateTypedLine(EngineState& state, const std::string& line);

// The bracketing state of one parenthesis level of the typed line.
struct GroupContext {
    int operandStart = 0;
    int openBraces = 0;
    bool inOperand = false;
    int previousPrecedence = -1;
    int currentPrecedence = -1;
};
std::string groupByPrecedence(EngineState& state, std::string line);

}  // namespace abaquin
