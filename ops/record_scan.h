// Positions in the text of the expression record, read from its end: the record only grows at
// the end, so what an operation needs (the running value's start, the group still open) is near
// there.
#pragma once

#include <string>

namespace abaquin {

// The last `ch` of `text` as an int, -1 when there is none.
int lastPosition(const std::string& text, char ch);

// The last `ch` in [from, to) of `text` as an int, -1 when there is none.
int lastPositionBetween(const std::string& text, char ch, int from, int to);

// The position of the innermost `open` still unclosed in `text`, -1 when none: groups closed
// at the end do not count. Only the text from `floor` on is read; -1 too when that `open` lies
// below it. Serves both the parentheses and the braces of wrapped operators.
int innermostOpen(const std::string& text, char open, char close, int floor = 0);

// The innermost '(' still open.
inline int innermostOpenParenthesis(const std::string& text, int floor = 0) {
    return innermostOpen(text, '(', ')', floor);
}

// Where the running value of `text` can start at the earliest: the greatest of the start of the
// last line, two past the last ']' and the last '>' (whose position is kept when the scan met
// it). Only the end of the text is read, back to that place.
struct OperandFloor {
    int start = 0;
    int resultMark = -1;
};
OperandFloor operandFloor(const std::string& text);

}  // namespace abaquin
