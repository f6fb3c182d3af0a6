#include "ops/keyboard_mode.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <optional>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "core/messages.h"
#include "numbers/formatting.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"

namespace abaquin {
namespace {

// Position of the later of the last '>' and the last ']', or -1.
int lastMark(const std::string& text) {
    const std::size_t mark = text.find_last_of(">]");
    return mark == std::string::npos ? -1 : static_cast<int>(mark);
}

// Keypad keys since the last result or reset that wait for an operand or a ')': they stand in
// the field's last line, which keyboard mode reads again as the typed line.
bool operatorPending(const EngineState& state) {
    const OperatorCode last = state.currentToken.lastOp;
    return (last != 0 && last != '=') || !state.parenStack.empty();
}

// Finishes pending keypad keys as '=' would, so that the typed line, which starts after the
// resulting mark, does not enter them a second time.
void completeKeypadKeys(EngineState& state) {
    if (!operatorPending(state)) return;
    enterOperator(state, '=', true);
    // A notice (a factorial beyond 23) stops '=' before it writes the result and before it
    // reports a group left open, so the keys stay pending; the second '=' a user would press
    // then finishes them. '=' clears the key history only once it has finished.
    if (!state.keyHistory.empty()) enterOperator(state, '=', true);
}

// One parenthesis level of the typed line while it is bracketed: its context and, for each group
// mark still open on it, the precedence in force outside that mark.
struct GroupLevel {
    GroupContext ctx;
    std::vector<int> outerPrecedences;
};

// The '{' marks put before earlier characters of a line being grouped, counted per character,
// with a Fenwick tree over the characters weighted one plus their marks: the operand starts are
// positions counted with every mark already in the line, and each maps back in O(log n).
class OpenMarks {
  public:
    // Every index below `capacity` starts with no mark.
    explicit OpenMarks(std::size_t capacity) : before_(capacity, 0), tree_(capacity + 1, 0) {
        for (std::size_t node = 1; node < tree_.size(); ++node)
            tree_[node] = static_cast<int>(lowBit(node));
    }
    void add(std::size_t index) {
        assert(index < before_.size());
        ++before_[index];
        ++total_;
        for (std::size_t node = index + 1; node < tree_.size(); node += lowBit(node))
            ++tree_[node];
    }
    // The character a mark put in at `position` of the marked line goes before: the first one
    // whose own position (its index plus the marks up to it) is `position` or more.
    std::size_t indexAt(int position) const {
        int remaining = position + 1;
        std::size_t node = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step != 0; step >>= 1) {
            if (node + step < tree_.size() && tree_[node + step] < remaining) {
                node += step;
                remaining -= tree_[node];
            }
        }
        return node;
    }
    int count() const { return total_; }
    int countAt(std::size_t index) const { return index < before_.size() ? before_[index] : 0; }
    bool anyAt(std::size_t index) const { return countAt(index) != 0; }

  private:
    static std::size_t lowBit(std::size_t node) { return node & (~node + 1); }

    std::vector<int> before_;  // the marks before each character
    std::vector<int> tree_;
    int total_ = 0;
};

// The calculation as it stood before a typed line was replayed.
struct LineStart {
    Token token;
    TokenList parenStack;
    std::optional<Token> undoInner;
    std::optional<Token> undoOuter;
    std::string keyHistory;
    std::string expressionText;
    int expressionMark = 0;
    double secondaryResult = NoSecondaryResult;

    static LineStart of(const EngineState& state) {
        return {state.currentToken,   state.parenStack,     state.undoInner,
                state.undoOuter,      state.keyHistory,     state.expressionText.text(),
                state.expressionMark, state.secondaryResult};
    }
    void restore(EngineState& state) const {
        state.currentToken = token;
        state.parenStack = parenStack;
        state.undoInner = undoInner;
        state.undoOuter = undoOuter;
        state.keyHistory = keyHistory;
        state.expressionText.assign(expressionText);
        state.expressionMark = expressionMark;
        state.secondaryResult = secondaryResult;
        showResult(state, state.currentToken.result);
    }
};

bool isSexagesimal(const EngineState& state) {
    return state.mode == Mode::Sexagesimal;
}
bool isScience(const EngineState& state) {
    return state.mode == Mode::Science;
}

}  // namespace

void onExpressionFocus(EngineState& state) {
    showStatus(state, message(MessageId::KeyboardMode));
    if (state.inputState == InputState::Keyboard) return;
    state.inputState = InputState::Keyboard;
    completeKeypadKeys(state);
    state.display.caretToEnd();
    state.currentToken.text.clear();
    // The operand's keys now live only in the typed line; backspace must not take apart the
    // text before it.
    state.keyHistory.clear();
    // The typed line starts after the last mark of the last line, or at the start of that line
    // when it holds none; the engine's text is cut at the same place, so that operand keys
    // entered on the keypad (the operand text cleared above) come back once, from the typed line.
    // Whichever of the line break and the two marks comes last decides, so the scan stops at
    // the first of them from the end.
    const std::size_t last = state.expressionText.text().find_last_of("\n>]");
    state.expressionText.erase(last == std::string::npos ? 0 : last + 1);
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
    if (typed.lastLineLength > 1) {
        const int mark = lastMark(typed.text);
        if (mark >= 0) typed.text.erase(0, static_cast<std::size_t>(mark) + 1);
    }
    return typed;
}

}  // namespace

TypedLine readTypedLine(EngineState& state) {
    return typedLineOf(state.display.readLastExpressionLine());
}

void onExpressionTyped(EngineState& state) {
    std::string lastLine = state.display.readLastExpressionLine();
    if (lastLine.empty()) return;
    if (const std::size_t kept = keptFormAtEnd(lastLine)) {
        // A character Windows-1252 cannot write is several bytes here: the refusal quotes them
        // all, so that the status line shows the character itself.
        showStatus(state, "'" + lastLine.substr(lastLine.size() - kept) + "'" +
                              message(MessageId::InvalidCharacter));
        beep(state);
        return;
    }
    const char c = lastLine.back();

    std::optional<MessageId> refusal;
    if (!contains(KeyboardChars, c)) {
        refusal = MessageId::InvalidCharacter;
    } else if (!isSexagesimal(state) && (c == 'h' || c == 'm')) {
        refusal = MessageId::InvalidInMode;
    } else if (!isSexagesimal(state) && !isScience(state) && c == 's') {
        refusal = MessageId::InvalidInMode;
    } else if (!isScience(state) && (c == 'e' || c == ECode)) {
        refusal = MessageId::ScienceOnly;
    } else if (!isScience(state) && contains(state.operatorCodes, c) &&
               !contains(state.nonFunctionCodes, c) && !contains(state.numberChars, c)) {
        state.errorCode = ErrorCode::ScienceOnly;
        refusal = MessageId::ScienceOnly;
    } else if (contains(HexDigits, c) && !contains(state.validDigits, c)) {
        refusal = MessageId::DigitNotInBase;
    }
    if (refusal) {
        reportError(state, *refusal, c);
        return;
    }

    showStatus(state, message(MessageId::KeyboardMode));
    if (c == '=') {
        if (evaluateTypedLine(state, typedLineOf(std::move(lastLine)).text)) showExpression(state);
    }
}

void onEnterKey(EngineState& state) {
    const bool fromOutside = state.inputState != InputState::Keyboard;
    state.inputState = InputState::Keyboard;
    showStatus(state, message(MessageId::KeyboardMode));
    state.display.focusExpressionField();
    // From outside the field neither the operand text is cleared nor the engine's text cut, so
    // keypad keys not yet completed (an operand alone included) would be read again from the
    // field's last line: Enter then means "compute those keys", and nothing more.
    if (fromOutside && (operatorPending(state) || !state.currentToken.text.empty())) {
        enterOperator(state, '=', true);
        return;
    }
    TypedLine typed = readTypedLine(state);
    typed.text += '=';
    if (evaluateTypedLine(state, typed.text)) showExpression(state);
}

bool evaluateTypedLine(EngineState& state, const std::string& typedLine) {
    if (typedLine.size() > LongestEvaluatedLine) {
        // Refused before anything is entered: the calculation and the field stay as they were.
        showStatus(state, message(MessageId::LineTooLong) +
                              integerText(static_cast<long long>(LongestEvaluatedLine)));
        beep(state);
        return false;
    }
    const auto wraps = std::count_if(typedLine.begin(), typedLine.end(), [&state](char ch) {
        return contains(state.operatorCodes, ch) && !lookup(state, ch).infix;
    });
    if (static_cast<std::size_t>(wraps) > MostWrappingOperators) {
        showStatus(state, message(MessageId::TooManyFunctions) +
                              integerText(static_cast<long long>(MostWrappingOperators)));
        beep(state);
        return false;
    }
    // A line whose replay stops half-way would leave its first part entered in the engine and
    // written in the field, where the next typed line reads it again: it would count twice.
    // So a stopped line is taken back whole, and the field keeps what was typed before the
    // character that stopped it, to be read (once) with the rest of the line.
    const std::string line = groupByPrecedence(state, typedLine);
    const auto cannotEnter = [&state](char ch) {
        return !contains(KeyboardChars, ch) || (!isSexagesimal(state) && (ch == 'h' || ch == 'm'));
    };
    // Only a line that will stop needs the calculation saved: the copy holds the whole record.
    const auto stopAt = std::find_if(line.begin(), line.end(), cannotEnter);
    std::optional<LineStart> start;
    if (stopAt != line.end()) start = LineStart::of(state);
    for (auto next = line.begin(); next != stopAt; ++next) {
        const char ch = *next;
        if (contains(state.numberChars, ch)) enterDigit(state, ch, false);
        if (contains(state.operatorCodes, ch)) {
            enterOperator(state, ch, false);
            if (!isScience(state) && !contains(state.nonFunctionCodes, ch)) {
                // enterOperator has refused the function; nothing after it is evaluated.
                startNewCalculation(state);
                return true;
            }
        }
        if (ch == PiCode) {
            enterConstant(state, state.piText, false);
            continue;
        }
        if (ch == ECode) enterConstant(state, state.eConstantText, false);
        if (ch == '(') openParenthesis(state);
        if (ch == ')') closeParenthesis(state);
    }
    if (start) {
        start->restore(state);
        const std::size_t stop = typedLine.find(*stopAt);
        state.display.writeExpressionField(state.expressionText.text() + typedLine.substr(0, stop));
        return false;
    }
    return true;
}

std::string groupByPrecedence(EngineState& state, const std::string& line) {
    GroupLevel level;
    GroupContext& ctx = level.ctx;  // stays bound to `level` when a saved level is restored
    std::vector<GroupLevel> saved;
    // Each mark goes where it belongs at once, except a '{' before an earlier operand: that one
    // is only counted and put in at the end, so a long line is not moved once per mark.
    // Every '}' answers a '{' or a function, one at most per character, so the output is never
    // twice as long as the line.
    std::string out;
    out.reserve(2 * line.size());
    OpenMarks marks(2 * line.size() + 2);
    std::vector<std::size_t> openParentheses;  // the '(' in `out` not yet turned into '{'
    const auto keep = [&out, &openParentheses](char ch) {
        if (ch == '(') openParentheses.push_back(out.size());
        out += ch;
    };

    // The last character, the closing '=', is never examined.
    for (std::size_t next = 0; next + 1 < line.size(); ++next) {
        const char ch = line[next];
        // Operand starts are positions in the line with every mark already in it.
        const int i = static_cast<int>(out.size()) + marks.count();
        bool kept = false;
        // A typed constant (pi, e) is an operand too, so 1+pi x2 groups as 1+(pi x2).
        if ((contains(state.numberChars, ch) || contains(ConstantChars, ch)) && !ctx.inOperand) {
            ctx.inOperand = true;
            ctx.operandStart = i;
        }
        if (contains(state.operatorCodes, ch)) {
            const OperatorEntry& entry = lookup(state, ch);
            ctx.inOperand = false;
            if (entry.infix) {
                if (ctx.previousPrecedence == -1) {
                    ctx.previousPrecedence = entry.precedence;
                } else {
                    ctx.currentPrecedence = entry.precedence;
                }
                if (ctx.currentPrecedence > ctx.previousPrecedence) {
                    marks.add(marks.indexAt(ctx.operandStart));
                    ++ctx.openBraces;
                    level.outerPrecedences.push_back(ctx.previousPrecedence);
                }
                // A weaker operator ends every group it may not enter, and only those: closing a
                // single one would read 1-2x3^4-5 as 1-(2x(3^4)-5), and closing on any drop
                // would read 1+2^3x4 as 1+(2^3)x4.
                while (ctx.currentPrecedence != -1 && !level.outerPrecedences.empty() &&
                       ctx.currentPrecedence <= level.outerPrecedences.back()) {
                    out += '}';
                    --ctx.openBraces;
                    level.outerPrecedences.pop_back();
                }
                if (ctx.currentPrecedence != -1) {
                    ctx.previousPrecedence = ctx.currentPrecedence;
                    ctx.currentPrecedence = -1;
                }
            } else if (!out.empty() && !marks.anyAt(out.size()) && out.back() == ')') {
                // A function typed after a closed group moves inside it. Only a '(' before the
                // group may be marked: a later one has yet to be read as a parenthesis.
                out.back() = ch;
                out += '}';
                kept = true;
                if (!openParentheses.empty()) {
                    out[openParentheses.back()] = '{';
                    openParentheses.pop_back();
                }
            } else {
                // The operand and its function become one group.
                keep(ch);
                out += '}';
                kept = true;
                marks.add(marks.indexAt(ctx.operandStart));
            }
        }
        if (ch == '(') {
            // The group is the operand of this level: an operator of higher precedence after it
            // brackets from here, not from an earlier operand (2+(1+2)x3 is 2+((1+2)x3)).
            if (!ctx.inOperand) ctx.operandStart = i;
            ctx.inOperand = false;
            saved.push_back(level);
            level = GroupLevel{};
        }
        if (ch == ')') {
            if (saved.empty()) {
                showStatus(state, message(MessageId::MissingOpenParenthesis));
            } else {
                out.append(static_cast<std::size_t>(ctx.openBraces), '}');
                level = saved.back();
                saved.pop_back();
            }
        }
        if (!kept) keep(ch);
    }
    if (!line.empty()) keep(line.back());
    if (ctx.openBraces != 0) {
        const std::size_t count = static_cast<std::size_t>(ctx.openBraces);
        if (!out.empty() && out.back() == '=') {
            out.insert(out.size() - 1, count, '}');
        } else {
            out.append(count, '}');
        }
    }

    std::string grouped;
    grouped.reserve(out.size() + static_cast<std::size_t>(marks.count()));
    for (std::size_t at = 0; at <= out.size(); ++at) {
        grouped.append(static_cast<std::size_t>(marks.countAt(at)), '(');
        if (at == out.size()) break;
        const char ch = out[at];
        grouped += ch == '{' ? '(' : ch == '}' ? ')' : ch;
    }
    return grouped;
}

}  // namespace abaquin
