#include "ops/record_scan.h"

#include <algorithm>

namespace abaquin {

int lastPosition(const std::string& text, char ch) {
    const std::size_t found = text.rfind(ch);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int lastPositionBetween(const std::string& text, char ch, int from, int to) {
    for (int at = to - 1; at >= from; --at) {
        if (text[static_cast<std::size_t>(at)] == ch) return at;
    }
    return -1;
}

int innermostOpen(const std::string& text, char open, char close, int floor) {
    // Closed groups at the end are passed over, so an opening that has already been matched
    // never counts; `end` moves down past each of them.
    const int bottom = std::max(floor, 0);
    int end = static_cast<int>(text.size());
    for (;;) {
        const int opening = lastPositionBetween(text, open, bottom, end);
        const int closing = lastPositionBetween(text, close, bottom, end);
        if (closing <= 0 || opening >= closing) return opening;
        end = std::max(opening, 0);
    }
}

OperandFloor operandFloor(const std::string& text) {
    OperandFloor floor;
    // Going back from the end, a character at `at` can raise the floor to at + 2 at most, so the
    // scan ends as soon as the floor is there: only the current calculation is read.
    for (int at = static_cast<int>(text.size()) - 1; at >= 0 && floor.start < at + 2; --at) {
        const char ch = text[static_cast<std::size_t>(at)];
        if (ch == '\n') {
            floor.start = std::max(floor.start, at + 1);
        } else if (ch == ']') {
            floor.start = std::max(floor.start, at + 2);
        } else if (ch == '>' && floor.resultMark < 0) {
            floor.resultMark = at;
            floor.start = std::max(floor.start, at);
        }
    }
    return floor;
}

}  // namespace abaquin
