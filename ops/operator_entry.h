// Operator keys and '=': strictly left-to-right evaluation, the result display and the running
// record in the expression text.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

void enterOperator(EngineState& state, OperatorCode code, bool show);

// Writes an operator into `text`: between operands for infix rows, wrapped around the last
// operand for the others. When `text` is the state's expressionText, `moveMark` lets the
// evaluation mark follow the wrapping; on a scratch text it must be false.
void appendOperatorText(EngineState& state, const OperatorEntry& entry, ExpressionRecord& text,
                        bool moveMark);

// Convenience for the usual case: appendOperatorText on expressionText, moving the mark.
void appendOperatorText(EngineState& state, const OperatorEntry& entry);

// Where the running value of `text` can start at the earliest: the greatest of the start of the
// last line, two past the last ']' and the last '>' (whose position is kept when the scan met
// it). Only the end of the text is read, back to that place.
struct OperandFloor {
    int start = 0;
    int resultMark = -1;
};
OperandFloor operandFloor(const std::string& text);

// The position of the innermost '(' still open in `text`, -1 when none: closed groups at the
// end do not count. Only the text from `floor` on is read; -1 too when that '(' lies below it.
int innermostOpenParenthesis(const std::string& text, int floor = 0);

// Abandons the calculation and starts a new one on the same expression line.
void startNewCalculation(EngineState& state);

}  // namespace abaquin
