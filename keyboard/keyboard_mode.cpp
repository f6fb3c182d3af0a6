/*
 * Turns what is typed in the expression field into the same engine calls that keypad keys make.
 * The focus handlers move inputState between keypad and keyboard entry, and pending keypad work is
 * completed on the way in. Each typed character is checked as it arrives, and '=' or Enter takes
 * the last line from the field, cuts off what precedes its last mark, adds parentheses for
 * precedence and replays it character by character. The handlers share expressionText,
 * currentToken and parenStack through EngineState, so the input state must change before the calls
 * that depend on it.
 */
#include "keyboard/keyboard_mode.h"

#include <algorithm>
#include <vector>

#include "engine/display.h"
#include "engine/messages.h"
#include "engine/number_entry.h"
#include "engine/operator_entry.h"
#include "engine/parentheses.h"

namespace abaquin {
namespace {

// Position of the later of the last '>' and the last ']', or -1.
int lastMark(const std::string& text) {
    // npos is the largest size_t, so a missing mark must be ruled out before std::max, or it would
    // win over a real position. In "1>2]3" the result is 3.
    const std::size_t result = text.rfind('>');
    const std::size_t abandoned = text.rfind(']');
    if (result == std::string::npos && abandoned == std::string::npos) return -1;
    if (result == std::string::npos) return static_cast<int>(abandoned);
    if (abandoned == std::string::npos) return static_cast<int>(result);
    return static_cast<int>(std::max(result, abandoned));
}

// Keypad keys since the last result or reset that were not completed by '='. Keyboard mode
// replays the typed line from where the calculation stood at that mark, and the line already
// holds these keys; finishing them here means they are entered once, not twice.
void completeKeypadKeys(EngineState& state) {
    // Digits alone, with no operator and no open parenthesis, do not count as pending.
    const OperatorCode last = state.currentToken.lastOp;
    if ((last != 0 && last != '=') || !state.parenStack.empty()) {
        enterOperator(state, '=', true);
    }
}

bool isSexagesimal(const EngineState& state) { return state.isMode(ModeSexagesimal); }
bool isScience(const EngineState& state) { return state.isMode(ModeScience); }

}  // namespace

void onExpressionFocus(EngineState& state) {
    showStatus(state, message(110));
    if (state.inputState == InputState::Keyboard) return;
    // Set once per entry into the field: while it stays Keyboard, a repeated focus returns above
    // and completes nothing twice.
    state.inputState = InputState::Keyboard;
    completeKeypadKeys(state);
    state.display.caretToEnd();
    state.currentToken.text.clear();
    std::string& text = state.expressionText;
    const int mark = lastMark(text);
    const std::size_t lineFeed = text.rfind('\n');
    // The cut applies only when the mark is on the last line. With a line feed after it, that line
    // holds no mark and stays whole.
    if (mark >= 0 && (lineFeed == std::string::npos || static_cast<std::size_t>(mark) > lineFeed)) {
        text.erase(static_cast<std::size_t>(mark) + 1);
    }
}

void onExpressionFocusLost(EngineState& state) {
    showStatus(state, message(109));
    // KeyboardLeft differs from Keyboard, so the next focus runs the entry steps again and Enter
    // counts as coming from outside.
    state.inputState = InputState::KeyboardLeft;
}

TypedLine readTypedLine(EngineState& state) {
    TypedLine typed;
    typed.text = state.display.readLastExpressionLine();
    // Taken before the cut: "1+2>3+4=" gives length 8 and text "3+4=". A line of one character is
    // kept even if it is a mark.
    typed.lastLineLength = static_cast<int>(typed.text.size());
    if (typed.lastLineLength > 1) {
        const int mark = lastMark(typed.text);
        if (mark >= 0) typed.text.erase(0, static_cast<std::size_t>(mark) + 1);
    }
    return typed;
}

void onExpressionTyped(EngineState& state) {
    const std::string lastLine = state.display.readLastExpressionLine();
    if (lastLine.empty()) return;
    const char c = lastLine.back();

    // Only the newest character is checked, and the first matching refusal wins. The letter 's'
    // passes in two modes, as seconds in sexagesimal and as a function in science.
    int refusal = 0;
    if (!contains(KeyboardChars, c)) {
        refusal = 141;
    } else if (!isSexagesimal(state) && (c == 'h' || c == 'm')) {
        refusal = 160;
    } else if (!isSexagesimal(state) && !isScience(state) && c == 's') {
        refusal = 160;
    } else if (!isScience(state) && (c == 'e' || c == ECode)) {
        refusal = 158;
    } else if (!isScience(state) && contains(state.operatorCodes, c) &&
               !contains(state.nonFunctionCodes, c) && !contains(state.numberChars, c)) {
        state.errorCode = ErrorCode::ScienceOnly;
        refusal = 158;
    } else if (contains(HexDigits, c) && !contains(state.validDigits, c)) {
        refusal = 103;
    }
    if (refusal != 0) {
        reportError(state, message(refusal), c);
        return;
    }

    const TypedLine typed = readTypedLine(state);
    showStatus(state, message(110));
    if (c == '=') {
        evaluateTypedLine(state, typed.text);
        showExpression(state, state.expressionText);
    }
}

void onEnterKey(EngineState& state) {
    // Must be read before inputState is overwritten. Setting Keyboard ahead of the focus call also
    // makes onExpressionFocus return early if that call triggers it.
    const bool fromOutside = state.inputState != InputState::Keyboard;
    state.inputState = InputState::Keyboard;
    showStatus(state, message(110));
    state.display.focusExpressionField();
    if (fromOutside) {
        // Enter from outside the field with keypad keys pending means "compute those".
        const OperatorCode last = state.currentToken.lastOp;
        if ((last != 0 && last != '=') || !state.parenStack.empty()) {
            completeKeypadKeys(state);
            return;
        }
    }
    TypedLine typed = readTypedLine(state);
    // Enter leaves no character in the line, so "1+2" becomes "1+2=" here.
    typed.text += '=';
    evaluateTypedLine(state, typed.text);
    showExpression(state, state.expressionText);
}

void evaluateTypedLine(EngineState& state, const std::string& typedLine) {
    const std::string line = groupByPrecedence(state, typedLine);
    for (const char ch : line) {
        // Stopping here undoes nothing: the characters already replayed stay entered.
        if (!contains(KeyboardChars, ch)) return;
        if (!isSexagesimal(state) && (ch == 'h' || ch == 'm')) return;
        // These tests are not exclusive: a character in both sets goes to enterDigit first, then
        // to enterOperator.
        if (contains(state.numberChars, ch)) enterDigit(state, ch, false);
        if (contains(state.operatorCodes, ch)) {
            enterOperator(state, ch, false);
            if (!isScience(state) && !contains(state.nonFunctionCodes, ch)) {
                // enterOperator has refused the function; nothing after it is evaluated.
                startNewCalculation(state);
                return;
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
}

// Makes precedence explicit by inserting braces, which become parentheses at the end. Each
// insertion at or before i must advance i as well, or the same operator would be examined twice.
std::string groupByPrecedence(EngineState& state, std::string line) {
    GroupContext ctx;
    std::vector<GroupContext> saved;
    const auto at = [](int position) { return static_cast<std::size_t>(position); };

    // The last character, the closing '=', is never examined.
    for (int i = 0; i < static_cast<int>(line.size()) - 1; ++i) {
        const char ch = line[at(i)];
        if (contains(state.numberChars, ch) && !ctx.inOperand) {
            ctx.inOperand = true;
            ctx.operandStart = i;
        }
        if (contains(state.operatorCodes, ch)) {
            const OperatorEntry& entry = lookup(state, ch);
            ctx.inOperand = false;
            if (entry.infix) {
                // The first infix operator of a context has nothing to compare with and is only
                // remembered.
                if (ctx.previousPrecedence == -1) {
                    ctx.previousPrecedence = entry.precedence;
                } else {
                    ctx.currentPrecedence = entry.precedence;
                }
                // A tighter operator opens a group at its left operand. If '*' ranks above '+',
                // "1+2*3=" becomes "1+{2*3=" here and gets its closing brace after the loop.
                if (ctx.currentPrecedence > ctx.previousPrecedence) {
                    line.insert(at(ctx.operandStart), 1, '{');
                    ++i;
                    ++ctx.openBraces;
                }
                // A looser operator closes one group before itself: "1+2*3-4=" becomes
                // "1+{2*3}-4=". In "2*3-4=" no group is open, so nothing is inserted.
                if (-1 < ctx.currentPrecedence && ctx.currentPrecedence < ctx.previousPrecedence &&
                    ctx.openBraces != 0) {
                    line.insert(at(i), 1, '}');
                    ++i;
                    --ctx.openBraces;
                }
                if (ctx.currentPrecedence != -1) {
                    ctx.previousPrecedence = ctx.currentPrecedence;
                    ctx.currentPrecedence = -1;
                }
            } else if (i > 0 && line[at(i - 1)] == ')') {
                // A function typed after a closed group moves inside it.
                line[at(i - 1)] = ch;
                line[at(i)] = '}';
                const std::size_t open = line.rfind('(');
                if (open != std::string::npos) line[open] = '{';
            } else {
                // The operand and its function become one group.
                line.insert(at(i) + 1, 1, '}');
                line.insert(at(ctx.operandStart), 1, '{');
                i += 2;
            }
        }
        if (ch == '(') {
            ctx.inOperand = false;
            // The outer state is set aside so that operators inside the parentheses are compared
            // only with each other: in "2*(1+3)" the '+' never meets the '*'.
            saved.push_back(ctx);
            ctx = GroupContext{};
        }
        if (ch == ')') {
            if (saved.empty()) {
                showStatus(state, message(142));
            } else {
                // Groups opened inside the parentheses must close before the ')': "(1+2*3)"
                // becomes "(1+{2*3})".
                line.insert(at(i), at(ctx.openBraces), '}');
                i += ctx.openBraces;
                ctx = saved.back();
                saved.pop_back();
            }
        }
    }
    if (ctx.openBraces != 0) {
        const std::size_t count = at(ctx.openBraces);
        if (!line.empty() && line.back() == '=') {
            line.insert(line.size() - 1, count, '}');
        } else {
            line.append(count, '}');
        }
    }
    // Braces stay distinct until now so that the search for '(' above passes over inserted groups.
    std::replace(line.begin(), line.end(), '{', '(');
    std::replace(line.begin(), line.end(), '}', ')');
    return line;
}

}  // namespace abaquin
