// Keyboard mode: a whole expression typed into the expression field, tested character by
// character, grouped by operator precedence and replayed through the keypad's entry operations.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "core/messages.h"

namespace abaquin {

void onExpressionFocus(EngineState& state);
void onExpressionFocusLost(EngineState& state);
// The field's last line comes with the event, as the window had it after the change, or its end
// from typedLineEnd: both read the same.
void onExpressionTyped(EngineState& state, const std::string& lastLine);
// The Enter key, with the expression field's last line as the window had it, or its end.
void onEnterKey(EngineState& state, const std::string& lastLine);

// A character a typed line may hold: digits, the sign, the constants, parentheses, the letters
// of the modes, point, comma, blank and every operator that can be typed. The mode decides later
// whether it is accepted.
bool isKeyboardChar(char ch);

// Why a character typed into the expression field is refused in the mode and base in force:
// the message it shows, and whether that is the form of a function taken only in SCIENCE.
struct TypedRefusal {
    MessageId message;
    bool scienceOnly = false;
};
std::optional<TypedRefusal> typedRefusal(const EngineState& state, char c);
// The status line that typing `c` shows when it is refused, empty when it is taken; nothing
// changes.
std::string typedRefusalText(EngineState& state, char c);

// Where the typed line starts in a text of the expression field: after its last line break, '>'
// or ']', whichever comes last; 0 when it holds none. '>' ends a calculation and "] " an abandoned
// one, so the typed line is what follows the last calculation of the last line.
std::size_t typedLineStart(std::string_view text);

struct TypedLine {
    std::string text;        // the field's last line, cut after its last '>' or ']'
    int lastLineLength = 0;  // the length of the field's last line before the cut
};
TypedLine readTypedLine(const std::string& lastLine);
// The end of the field's last line that the operations above read, from the byte before its last
// '>' or ']' on, or the whole line without one: they read the typed line after that mark and the
// line's last characters. Weeks of keypad use leave a record line of megabytes, which need not
// travel with every key.
std::string_view typedLineEnd(std::string_view lastLine);

// The longest typed line that is evaluated. Bracketing and replaying a line take time and
// memory that grow with it, faster than linearly for some lines; a longer one (a pasted file, say)
// is refused with a status message and leaves everything as it was.
inline constexpr std::size_t LongestEvaluatedLine = std::size_t{1} << 20;

// The most functions and other wrapping operators (square root, %T, x!...) a typed line may hold.
// Each one rewrites the running value's text around it, so their cost grows with the square of
// their number; a line with more is refused like an over-long one.
inline constexpr std::size_t MostWrappingOperators = 1000;

// Brackets a typed line and replays it through the entry operations. False when the replay met a
// character it cannot enter: the line is then taken back whole, and the field keeps what was
// typed before that character. False too, with nothing entered, for a line longer than
// LongestEvaluatedLine or with more than MostWrappingOperators functions.
bool evaluateTypedLine(EngineState& state, const std::string& line);

// How a function or postfix code that comes before the line's first operand is read: grouped
// with that operand like any other, or applied to the value the line goes on from (a keypad
// function's result).
enum class LeadingCode { Grouped, OnValueBefore };

// Brackets a typed line ending in '=' by operator precedence, so that its left-to-right replay
// computes what the line means: 1+2x3= becomes 1+(2x3)=.
std::string groupByPrecedence(EngineState& state, const std::string& line,
                              LeadingCode leading = LeadingCode::Grouped);

}  // namespace abaquin
