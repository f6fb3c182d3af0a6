#include "ops/operator_entry.h"

#include <algorithm>
#include <string>

#include "core/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"
#include "ops/output.h"

namespace abaquin {

namespace {

// A position found by rfind as an int, -1 when the character is absent.
int lastPosition(const std::string& text, char ch) {
    const std::size_t found = text.rfind(ch);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

// The last `ch` in [from, to) of `text` as an int, -1 when there is none.
int lastPositionBetween(const std::string& text, char ch, int from, int to) {
    for (int at = to - 1; at >= from; --at) {
        if (text[static_cast<std::size_t>(at)] == ch) return at;
    }
    return -1;
}

int length(const std::string& text) {
    return static_cast<int>(text.size());
}

void removeAll(std::string& text, char ch) {
    std::erase(text, ch);
}

void finishEquals(EngineState& state, bool show) {
    Token& token = state.currentToken;
    if (token.pendingOp == 0 && !token.text.empty()) {
        token.left = parseNumber(state.numberFormat(), token.text, state.base, state.errorCode);
    }
    if (!token.text.empty()) {
        token.right = parseNumber(state.numberFormat(), token.text, state.base, state.errorCode);
        applyOperator(state, token.pendingOp);
    } else if (!lookup(state, token.pendingOp).infix) {
        // An infix operator without its right operand (5 + =) is left unapplied.
        applyOperator(state, token.pendingOp);
    }
    token.lastOp = '=';

    if (state.errorCode != ErrorCode::None) {
        reportError(state, MessageId::InvalidExpression, token.pendingOp);
    } else {
        state.expressionText += " = " + formatNumber(state.numberFormat(), token.result);
        showResult(state, token.result);
        token.left = token.result;
        token.right = 0;
        state.expressionText += ">";
        state.keyHistory.clear();
        if (show) {
            showExpression(state);
            if (state.inputState == InputState::Buttons)
                showStatus(state, message(MessageId::ButtonsMode));
        }
        if (!state.parenStack.empty()) {
            state.errorCode = ErrorCode::OpenParenthesis;
            reportError(state, MessageId::OpenParenthesis, '(');
        }
    }
    // The report may have started a new calculation; the Token is the same object either way.
    state.currentToken.pendingOp = 0;
    state.currentToken.text.clear();
}

void applyPendingOperator(EngineState& state) {
    Token& token = state.currentToken;
    switch (token.lastOp) {
        case 0:
            token.left = parseNumber(state.numberFormat(), token.text, state.base, state.errorCode);
            token.result = token.left;
            token.savedLeft = token.left;
            return;
        case '=':
            // Continuing from a result: left already holds it.
            return;
        default:
            break;
    }
    token.right = parseNumber(state.numberFormat(), token.text, state.base, state.errorCode);
    applyOperator(state, token.lastOp);
    token.left = token.result;
    showResult(state, token.result);
    // The mark goes where the previous application ended, so each intermediate result can be
    // found in the expression; a stale mark beyond the text (after editing) goes to its end.
    if (state.inputState == InputState::Buttons && state.expressionMark > 0) {
        const std::size_t at =
            std::min(static_cast<std::size_t>(state.expressionMark), state.expressionText.size());
        state.expressionText.insert(at, EvaluationMark);
    }
    state.expressionMark = length(state.expressionText.text());
}

}  // namespace

void enterOperator(EngineState& state, OperatorCode code, bool show) {
    const OperatorEntry& entry = lookup(state, code);
    if (code == '=') {
        state.keyHistory += code;
        finishEquals(state, show);
        return;
    }
    if (entry.function && state.mode != Mode::Science) {
        state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, MessageId::ScienceOnly, code);
        return;
    }
    state.keyHistory += code;
    applyPendingOperator(state);
    appendOperatorText(state, entry);

    Token& token = state.currentToken;
    token.pendingOp = code;
    token.previousOp = token.lastOp;
    token.lastOp = code;

    if (show) showExpression(state);
    if (state.errorCode != ErrorCode::None) {
        // Reported after the operator has been written, so the failing step stays visible.
        reportError(state, MessageId::InvalidExpression, code);
    } else if (show) {
        showStatus(state,
                   message(state.inputState == InputState::Buttons ? MessageId::ButtonsMode
                                                                   : MessageId::KeyboardMode));
    }
    state.currentToken.text.clear();
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry, ExpressionRecord& record,
                        bool moveMark) {
    const std::string& text = record.text();
    const int before = length(text);
    if (entry.infix) {
        record += entry.display;
        return;
    }

    // The operand a prefix, function or postfix operator acts on is the running value: everything
    // since the start of the line, the last "] ", the innermost open '(' or the last result.
    const OperandFloor floor = operandFloor(text);
    const int open = innermostOpenParenthesis(text, floor.start);
    const int start = std::max(floor.start, open + 1);

    const bool postfix = entry.code == '@' || entry.code == '!';
    if (start == floor.resultMark) {
        // The operand is a carried result: the calculation it ended is closed with "] " and the
        // result is written again inside the braces.
        const int equals = lastPosition(text, '=');
        std::string operand = text.substr(static_cast<std::size_t>(equals + 1));
        removeAll(operand, '>');
        record.erase(static_cast<std::size_t>(start));
        record += "] ";
        if (!postfix) record += entry.display;
        record += '{';
        record += operand;
        record += '}';
        if (postfix) record += entry.display;
    } else {
        // "] " at the very end of a text that lost its blank would put the start past the end.
        const std::size_t cut = std::min(static_cast<std::size_t>(start), text.size());
        // The operand stays where it is: only the few bytes around it are written.
        if (postfix) {
            record.insert(cut, '{');
            record += '}';
            record += entry.display;
        } else {
            record.insert(cut, entry.display + "{");
            record += '}';
        }
    }

    if (moveMark && state.expressionMark == before) {
        state.expressionMark = postfix ? before + 1 : before + 1 + length(entry.display);
    }
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry) {
    appendOperatorText(state, entry, state.expressionText, true);
}

OperandFloor operandFloor(const std::string& text) {
    OperandFloor floor;
    // Going back from the end, a character at `at` can raise the floor to at + 2 at most, so the
    // scan ends as soon as the floor is there: only the current calculation is read.
    for (int at = length(text) - 1; at >= 0 && floor.start < at + 2; --at) {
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

int innermostOpenParenthesis(const std::string& text, int floor) {
    // Closed groups at the end are passed over, so a parenthesis that has already been matched
    // never counts; `end` moves down past each of them.
    const int bottom = std::max(floor, 0);
    int end = length(text);
    for (;;) {
        const int close = lastPositionBetween(text, ')', bottom, end);
        const int open = lastPositionBetween(text, '(', bottom, end);
        if (close <= 0 || open >= close) break;
        end = std::max(open, 0);
    }
    return lastPositionBetween(text, '(', bottom, end);
}

void startNewCalculation(EngineState& state) {
    state.parenStack.clear();
    state.keyHistory.clear();
    state.expressionMark = 0;
    state.currentToken.reset();
    if (!state.expressionText.empty()) {
        if (state.expressionText.back() == '>') state.expressionText.dropLast(1);
        state.expressionText += "] ";
    }
    state.secondaryResult = NoSecondaryResult;
    showResult(state, state.currentToken.result);
}

}  // namespace abaquin
