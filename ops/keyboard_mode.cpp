#include "ops/keyboard_mode.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "core/messages.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "ops/number_entry.h"
#include "ops/open_marks.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"

namespace abaquin {
namespace {

// Keypad keys since the last result or reset that wait for an operand or a ')': they stand in
// the field's last line, which keyboard mode reads again as the typed line.
bool operatorPending(const EngineState& state) {
    const OperatorCode last = state.calculation.currentToken.lastOp;
    return (last != 0 && last != '=') || !state.calculation.parenStack.empty();
}

// What a typed line may hold besides the operators that can be typed: digits, the sign, the
// constants, parentheses, the exponent letter, the sexagesimal letters, point, comma and blank.
constexpr std::string_view TypedOperandChars =
    "1234567890ABCDEF\xAD()\xB6\xA7"
    "ehm., ";

bool isSexagesimal(const EngineState& state) {
    return state.settings.mode == Mode::Sexagesimal;
}
bool isScience(const EngineState& state) {
    return state.settings.mode == Mode::Science;
}

}  // namespace

std::size_t typedLineStart(std::string_view text) {
    // The window asks at every key, in a line that can be megabytes long: each byte is looked for
    // from the end with memrchr, which reads many bytes at a step, and only after the last one
    // found, where looking for any of three would read one byte at a time.
    std::size_t start = 0;
    for (const char end : std::string_view("\n>]")) {
        if (start >= text.size()) break;
        const void* found = memrchr(text.data() + start, end, text.size() - start);
        if (found == nullptr) continue;
        start = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
    }
    return start;
}

bool isKeyboardChar(char ch) {
    return contains(TypedOperandChars, ch) || (isOperatorCode(ch) && lookupOperator(ch).typed);
}

std::optional<TypedRefusal> typedRefusal(const EngineState& state, char c) {
    const Settings& settings = state.settings;
    if (!isKeyboardChar(c)) return TypedRefusal{MessageId::InvalidCharacter};
    if (!isSexagesimal(state) && (c == 'h' || c == 'm')) {
        return TypedRefusal{MessageId::InvalidInMode};
    }
    if (!isSexagesimal(state) && !isScience(state) && c == 's') {
        return TypedRefusal{MessageId::InvalidInMode};
    }
    if (!isScience(state) && (c == 'e' || c == ECode)) return TypedRefusal{MessageId::ScienceOnly};
    if (!isScience(state) && contains(settings.operatorCodes, c) &&
        !contains(settings.nonFunctionCodes, c) && !contains(settings.numberChars, c)) {
        return TypedRefusal{MessageId::ScienceOnly, true};
    }
    if (contains(HexDigits, c) && !contains(settings.validDigits, c)) {
        return TypedRefusal{MessageId::DigitNotInBase};
    }
    return std::nullopt;
}

std::string typedRefusalText(EngineState& state, char c) {
    const std::optional<TypedRefusal> refusal = typedRefusal(state, c);
    if (!refusal) return {};
    const ErrorCode inForce = std::exchange(
        state.errorCode, refusal->scienceOnly ? ErrorCode::ScienceOnly : ErrorCode::None);
    std::string text = reportText(state, refusal->message, c);
    state.errorCode = inForce;
    return text;
}

void onExpressionFocus(EngineState& state) {
    showStatus(state, message(MessageId::KeyboardMode));
    if (state.inputState == InputState::Keyboard) return;
    state.inputState = InputState::Keyboard;
    state.display.caretToEnd();
    const std::size_t lineStart = typedLineStart(state.calculation.expressionText.text());
    if (operatorPending(state)) {
        // A keypad calculation is open (an operator or a parenthesis waits): its keys stay
        // entered, operand and all, and the user finishes it by typing. The typed line will
        // begin with their text, which is then not entered a second time.
        state.calculation.keypadPart = state.calculation.expressionText.text().substr(lineStart);
        return;
    }
    state.calculation.keypadPart.clear();
    state.calculation.currentToken.text.clear();
    // The operand's keys now live only in the typed line; backspace must not take apart the
    // text before it. The engine's text is cut where the typed line starts, so that operand
    // keys entered on the keypad (the operand text cleared above) come back once, from it.
    state.calculation.keyHistory.clear();
    state.calculation.expressionText.erase(lineStart);
}

void onExpressionFocusLost(EngineState& state) {
    showStatus(state, message(MessageId::ButtonsMode));
    state.inputState = InputState::KeyboardLeft;
}

namespace {

TypedLine typedLineOf(std::string lastLine) {
    TypedLine typed;
    typed.text = std::move(lastLine);
    typed.lastLineLength = static_cast<int>(typed.text.size());
    if (typed.lastLineLength > 1) typed.text.erase(0, typedLineStart(typed.text));
    return typed;
}

}  // namespace

TypedLine readTypedLine(const std::string& lastLine) {
    return typedLineOf(lastLine);
}

std::string_view typedLineEnd(std::string_view lastLine) {
    // With the byte before it, the mark is still cut off as it is from the whole line, which is
    // cut only when it is longer than one byte.
    const std::size_t start = typedLineStart(lastLine);
    return start <= 1 ? lastLine : lastLine.substr(start - 2);
}

namespace {

// What a typed line that goes on from keypad keys takes of them when its first operator is a
// function or a postfix code: in the line as the field shows it, that code follows the keypad's
// last operand, which is then its operand, as when the whole line is typed.
enum class Join {
    None,    // the line begins a new operand, or goes on from keypad keys that end in an operator
    Number,  // the keypad's last number, which the line's digits continue
    Group,   // the keypad's last closed group: the code goes inside it
    Result,  // the value of the keypad's last function: the code applies to it
};

bool wrapsOperand(const EngineState& state, char ch) {
    return contains(state.settings.operatorCodes, ch) && lookupOperator(ch).wraps() &&
           !contains(state.settings.numberChars, ch);
}

Join joinOf(const EngineState& state, std::string_view rest) {
    const std::size_t first = rest.find_first_not_of(' ');
    std::size_t at = first;
    while (at < rest.size() && (rest[at] == ' ' || contains(state.settings.numberChars, rest[at])))
        ++at;
    if (at >= rest.size() || !wrapsOperand(state, rest[at])) return Join::None;
    const bool digitsTyped = at != first;
    const Token& token = state.calculation.currentToken;
    if (token.text.empty()) {
        return !digitsTyped && lookupOperator(token.lastOp).wraps() ? Join::Result : Join::None;
    }
    const char lastKey =
        state.calculation.keyHistory.empty() ? '\0' : state.calculation.keyHistory.back();
    if (lastKey == ')' || lastKey == '}') return digitsTyped ? Join::None : Join::Group;
    return state.calculation.expressionText.text().ends_with(token.text) ? Join::Number
                                                                         : Join::None;
}

// The keys that wrote the operand being entered: the sign as its key, a constant as its code.
std::string operandKeys(const EngineState& state) {
    const std::string& text = state.calculation.currentToken.text;
    const char lastKey =
        state.calculation.keyHistory.empty() ? '\0' : state.calculation.keyHistory.back();
    if (text == state.settings.piText && lastKey == PiCode) return std::string(1, PiCode);
    if (text == state.settings.eConstantText && lastKey == ECode) return std::string(1, ECode);
    std::string keys = text;
    std::replace(keys.begin(), keys.end(), '-', SignKey);
    return keys;
}

// Takes the keypad's operand out of the calculation, for the typed line to enter it again as
// the start of its own first operand. Returns the typed side as it is then replayed.
std::string takeOverOperand(EngineState& state, Join join, const std::string& typed) {
    switch (join) {
        case Join::Number: {
            std::string keys = operandKeys(state);
            Token& token = state.calculation.currentToken;
            state.calculation.expressionText.dropLast(token.text.size());
            state.calculation.keyHistory.erase(
                state.calculation.keyHistory.size() -
                std::min(token.text.size(), state.calculation.keyHistory.size()));
            token.text.clear();
            return keys + typed;
        }
        case Join::Group:
            // The ')' is typed again in front of the line, where the grouping moves the code
            // inside the group, as it does for (1+2)@.
            if (reopenParenthesis(state)) return ")" + typed;
            return typed;
        case Join::Result:
        case Join::None:
            break;
    }
    return typed;
}

bool refusedLine(EngineState& state, const std::string& typedLine) {
    if (typedLine.size() > LongestEvaluatedLine) {
        // Refused before anything is entered: the calculation and the field stay as they were.
        showStatus(state, message(MessageId::LineTooLong) +
                              integerText(static_cast<long long>(LongestEvaluatedLine)));
        beep(state);
        return true;
    }
    const auto wraps = std::count_if(typedLine.begin(), typedLine.end(), [&state](char ch) {
        return contains(state.settings.operatorCodes, ch) && lookupOperator(ch).wraps();
    });
    if (static_cast<std::size_t>(wraps) > MostWrappingOperators) {
        showStatus(state, message(MessageId::TooManyFunctions) +
                              integerText(static_cast<long long>(MostWrappingOperators)));
        beep(state);
        return true;
    }
    return false;
}

// Enters a bracketed line; a function refused outside SCIENCE ends it there.
void replay(EngineState& state, std::string_view line) {
    for (const char ch : line) {
        if (contains(state.settings.numberChars, ch)) enterDigit(state, ch, false);
        if (contains(state.settings.operatorCodes, ch)) {
            enterOperator(state, ch, false);
            if (!isScience(state) && !contains(state.settings.nonFunctionCodes, ch)) {
                // enterOperator has refused the function; nothing after it is evaluated.
                startNewCalculation(state);
                return;
            }
        }
        if (ch == PiCode) {
            enterConstant(state, state.settings.piText, false);
            continue;
        }
        if (ch == ECode) enterConstant(state, state.settings.eConstantText, false);
        if (ch == '(') openParenthesis(state);
        if (ch == ')') closeParenthesis(state);
    }
}

// A line whose replay stops half-way would leave its first part entered in the engine and
// written in the field, where the next typed line reads it again: it would count twice. So a
// stopped line is taken back whole, and the field keeps what was typed before the character
// that stopped it, to be read (once) with the rest of the line.
bool evaluateJoined(EngineState& state, const std::string& typedLine, Join join) {
    if (refusedLine(state, typedLine)) return false;
    const auto cannotEnter = [&state](char ch) {
        return !isKeyboardChar(ch) || (!isSexagesimal(state) && (ch == 'h' || ch == 'm'));
    };
    // Only a line that will stop needs the calculation saved: the copy holds the whole record.
    // Grouping moves only operator codes, so the line stops at the same character either way.
    const auto stopAt = std::find_if(typedLine.begin(), typedLine.end(), cannotEnter);
    std::optional<Calculation> start;
    if (stopAt != typedLine.end()) start = state.calculation;
    const std::string line =
        groupByPrecedence(state, takeOverOperand(state, join, typedLine),
                          join == Join::Result ? LeadingCode::OnValueBefore : LeadingCode::Grouped);
    const std::size_t end = start ? line.find(*stopAt) : line.size();
    replay(state, std::string_view(line).substr(0, end));
    if (start) {
        state.calculation = *start;
        showResult(state, state.calculation.currentToken.result);
        const auto stop = static_cast<std::size_t>(stopAt - typedLine.begin());
        state.display.writeExpressionField(state.calculation.expressionText.text() +
                                           typedLine.substr(0, stop));
        return false;
    }
    return true;
}

// A character Windows-1252 cannot write is several bytes here: the refusal quotes them all, so
// that the status line shows the character itself.
void refuseKeptForm(EngineState& state, std::string_view form) {
    std::string refusal = "'";
    refusal += form;
    refusal += '\'';
    refusal += message(MessageId::InvalidCharacter);
    showStatus(state, refusal);
    beep(state);
}

// A line holding a character that typing it would have refused is not entered at all: that
// character is reported as when it was typed and selected, so that the user can mend the line,
// which stays as typed. `inField` is how many characters of `line`, from its start, the field
// shows (Enter adds the closing '=').
bool refusedInLine(EngineState& state, std::string_view line, std::size_t from,
                   std::size_t inField) {
    for (std::size_t at = from; at < line.size(); ++at) {
        const std::size_t kept = keptFormLength(line, at);
        const std::optional<TypedRefusal> refusal = typedRefusal(state, line[at]);
        if (kept == 0 && !refusal) continue;
        if (kept > 0) {
            refuseKeptForm(state, line.substr(at, kept));
        } else {
            if (refusal->scienceOnly) state.errorCode = ErrorCode::ScienceOnly;
            reportError(state, refusal->message, line[at]);
        }
        // Counted in bytes, which are the field's characters unless a character Windows-1252
        // cannot write follows: the caret then stays where it is.
        const std::string_view after = line.substr(at + std::max<std::size_t>(kept, 1));
        bool plainAfter = true;
        for (std::size_t next = 0; next < after.size() && plainAfter; ++next)
            plainAfter = keptFormLength(after, next) == 0;
        if (kept == 0 && at < inField && plainAfter) {
            state.display.selectInExpressionField(inField - at);
        }
        return true;
    }
    return false;
}

// Evaluates a typed line ending in '=' and shows the outcome. The keypad keys it starts with are
// in the calculation already, so only what follows them is entered.
void evaluateLine(EngineState& state, const std::string& line, std::size_t inField) {
    std::string keypadPart = std::exchange(state.calculation.keypadPart, std::string());
    const bool goesOn = std::string_view(line).starts_with(keypadPart);
    if (refusedInLine(state, line, goesOn ? keypadPart.size() : 0, inField)) {
        state.calculation.keypadPart = std::move(keypadPart);
        return;
    }
    std::string_view rest = line;
    Join join = Join::None;
    if (goesOn) {
        rest.remove_prefix(keypadPart.size());
        if (!keypadPart.empty()) join = joinOf(state, rest);
    } else {
        // The user has edited the text of those keys: the calculation they began is abandoned
        // (it stays in the record), and the line as it now reads is entered on a new one.
        startNewCalculation(state);
    }
    if (evaluateJoined(state, std::string(rest), join)) {
        showExpression(state);
    } else if (rest.size() < line.size()) {
        // Taken back whole: the keypad keys still wait, and the field still starts with them.
        state.calculation.keypadPart = keypadPart;
    }
}

}  // namespace

void onExpressionTyped(EngineState& state, const std::string& lastLine) {
    if (lastLine.empty()) return;
    if (const std::size_t kept = keptFormAtEnd(lastLine)) {
        refuseKeptForm(state, std::string_view(lastLine).substr(lastLine.size() - kept));
        return;
    }
    const char c = lastLine.back();
    if (const std::optional<TypedRefusal> refusal = typedRefusal(state, c)) {
        if (refusal->scienceOnly) state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, refusal->message, c);
        return;
    }

    showStatus(state, message(MessageId::KeyboardMode));
    if (c == '=') {
        const std::string line = typedLineOf(lastLine).text;
        evaluateLine(state, line, line.size());
    }
}

void onEnterKey(EngineState& state, const std::string& lastLine) {
    const bool fromOutside = state.inputState != InputState::Keyboard;
    state.inputState = InputState::Keyboard;
    showStatus(state, message(MessageId::KeyboardMode));
    state.display.focusExpressionField();
    // From outside the field neither the operand text is cleared nor the engine's text cut, so
    // keypad keys not yet completed (an operand alone included) would be read again from the
    // field's last line: Enter then means "compute those keys", and nothing more.
    // Keys that the field took over when it got the focus are read from there, with what was
    // typed after them.
    if (fromOutside && state.calculation.keypadPart.empty() &&
        (operatorPending(state) || !state.calculation.currentToken.text.empty())) {
        enterOperator(state, '=', true);
        return;
    }
    TypedLine typed = readTypedLine(lastLine);
    typed.text += '=';
    evaluateLine(state, typed.text, typed.text.size() - 1);
}

bool evaluateTypedLine(EngineState& state, const std::string& typedLine) {
    return evaluateJoined(state, typedLine, Join::None);
}

namespace {

// The bracketing state of one parenthesis level of the typed line, and for each group mark
// still open on it, the precedence in force outside that mark.
struct GroupLevel {
    int operandStart = 0;
    int openBraces = 0;
    bool inOperand = false;
    int previousPrecedence = -1;
    int currentPrecedence = -1;
    std::vector<int> outerPrecedences;
};

// Brackets a typed line one character at a time. Each mark goes where it belongs at once,
// except a '{' before an earlier operand: that one is only counted and put in at the end, so a
// long line is not moved once per mark. Every '}' answers a '{' or a function, one at most per
// character, so the output is never twice as long as the line.
class PrecedenceGrouping {
  public:
    PrecedenceGrouping(EngineState& state, std::size_t lineLength, LeadingCode leading)
        : state_(state),
          outerParentheses_(state.calculation.parenStack.count()),
          valueBefore_(leading == LeadingCode::OnValueBefore),
          marks_(2 * lineLength + 2) {
        out_.reserve(2 * lineLength);
    }

    // Every character of the line but the last.
    void read(char ch) {
        if (valueBefore_) {
            // Codes before the line's first operand apply to the value the line goes on from.
            if (ch == ' ' || wrapsOperand(state_, ch)) {
                keep(ch);
                return;
            }
            valueBefore_ = false;
        }
        // Operand starts are positions in the line with every mark already in it.
        const int position = static_cast<int>(out_.size()) + marks_.count();
        bool kept = false;
        // A typed constant (pi, e) is an operand too, so 1+pi x2 groups as 1+(pi x2).
        if ((contains(state_.settings.numberChars, ch) || contains(ConstantChars, ch)) &&
            !level_.inOperand) {
            level_.inOperand = true;
            level_.operandStart = position;
        }
        if (contains(state_.settings.operatorCodes, ch))
            kept = readOperator(lookupOperator(ch), ch);
        if (ch == '(') openLevel(position);
        if (ch == ')') closeLevel();
        if (!kept) keep(ch);
    }

    // The last character, the closing '=', is kept without being examined; the groups still
    // open close before it.
    void finish(const std::string& line) {
        if (!line.empty()) keep(line.back());
        if (level_.openBraces == 0) return;
        const std::size_t count = static_cast<std::size_t>(level_.openBraces);
        if (!out_.empty() && out_.back() == '=') {
            out_.insert(out_.size() - 1, count, '}');
        } else {
            out_.append(count, '}');
        }
    }

    // The line with the counted marks put in and every mark written as a parenthesis.
    std::string grouped() const {
        std::string text;
        text.reserve(out_.size() + static_cast<std::size_t>(marks_.count()));
        for (std::size_t at = 0; at <= out_.size(); ++at) {
            text.append(static_cast<std::size_t>(marks_.countAt(at)), '(');
            if (at == out_.size()) break;
            const char ch = out_[at];
            text += ch == '{' ? '(' : ch == '}' ? ')' : ch;
        }
        return text;
    }

  private:
    // True when the operator has been written already.
    bool readOperator(const OperatorEntry& entry, char ch) {
        level_.inOperand = false;
        if (entry.infix()) {
            readInfix(entry);
            return false;
        }
        const bool afterGroup = !out_.empty() && !marks_.anyAt(out_.size()) &&
                                (out_.back() == ')' || atKeypadGroupEnd());
        if (afterGroup) {
            moveIntoClosedGroup(ch);
        } else {
            // The operand and its function become one group.
            keep(ch);
            out_ += '}';
            marks_.add(marks_.indexAt(level_.operandStart));
        }
        return true;
    }

    void readInfix(const OperatorEntry& entry) {
        if (level_.previousPrecedence == -1) {
            level_.previousPrecedence = entry.precedence;
        } else {
            level_.currentPrecedence = entry.precedence;
        }
        if (level_.currentPrecedence > level_.previousPrecedence) {
            marks_.add(marks_.indexAt(level_.operandStart));
            ++level_.openBraces;
            level_.outerPrecedences.push_back(level_.previousPrecedence);
        }
        closeWeakerGroups();
        if (level_.currentPrecedence != -1) {
            level_.previousPrecedence = level_.currentPrecedence;
            level_.currentPrecedence = -1;
        }
    }

    // A weaker operator ends every group it may not enter, and only those: closing a single one
    // would read 1-2x3^4-5 as 1-(2x(3^4)-5), and closing on any drop would read 1+2^3x4 as
    // 1+(2^3)x4.
    void closeWeakerGroups() {
        while (level_.currentPrecedence != -1 && !level_.outerPrecedences.empty() &&
               level_.currentPrecedence <= level_.outerPrecedences.back()) {
            out_ += '}';
            --level_.openBraces;
            level_.outerPrecedences.pop_back();
        }
    }

    // A function typed after a closed group moves inside it. Only a '(' before the group may be
    // marked: a later one has yet to be read as a parenthesis.
    void moveIntoClosedGroup(char ch) {
        const bool keypadGroup = atKeypadGroupEnd();
        out_.back() = ch;
        out_ += '}';
        if (keypadGroup) {
            // The group was opened by keypad keys, out of the line's reach: every code typed
            // after it goes in before its end.
            keypadGroupEnd_ = out_.size() - 1;
            return;
        }
        if (!openParentheses_.empty()) {
            out_[openParentheses_.back()] = '{';
            openParentheses_.pop_back();
        }
    }

    bool atKeypadGroupEnd() const {
        return keypadGroupEnd_ != std::string::npos && keypadGroupEnd_ + 1 == out_.size();
    }

    void openLevel(int position) {
        // The group is the operand of this level: an operator of higher precedence after it
        // brackets from here, not from an earlier operand (2+(1+2)x3 is 2+((1+2)x3)).
        if (!level_.inOperand) level_.operandStart = position;
        level_.inOperand = false;
        saved_.push_back(std::move(level_));
        level_ = GroupLevel{};
    }

    void closeLevel() {
        if (saved_.empty() && outerParentheses_ == 0) {
            showStatus(state_, message(MessageId::MissingOpenParenthesis));
            return;
        }
        out_.append(static_cast<std::size_t>(level_.openBraces), '}');
        if (saved_.empty()) {
            // A '(' of the keypad keys the line goes on from: what follows is grouped afresh.
            --outerParentheses_;
            keypadGroupEnd_ = out_.size();
            level_ = GroupLevel{};
            return;
        }
        level_ = std::move(saved_.back());
        saved_.pop_back();
    }

    void keep(char ch) {
        if (ch == '(') openParentheses_.push_back(out_.size());
        out_ += ch;
    }

    EngineState& state_;
    int outerParentheses_;  // opened by keypad keys before the line and not yet closed
    bool valueBefore_;      // no operand read yet, and the line goes on from a value
    // Where the end of the last group opened by keypad keys stands in `out_`.
    std::size_t keypadGroupEnd_ = std::string::npos;
    GroupLevel level_;
    std::vector<GroupLevel> saved_;
    std::string out_;
    OpenMarks marks_;
    std::vector<std::size_t> openParentheses_;  // the '(' in `out_` not yet turned into '{'
};

}  // namespace

std::string groupByPrecedence(EngineState& state, const std::string& line, LeadingCode leading) {
    PrecedenceGrouping grouping(state, line.size(), leading);
    for (std::size_t next = 0; next + 1 < line.size(); ++next)
        grouping.read(line[next]);
    grouping.finish(line);
    return grouping.grouped();
}

}  // namespace abaquin
