#include "engine/operator_entry.h"

#include <algorithm>
#include <string>

#include "engine/display.h"
#include "engine/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"

namespace abaquin {

namespace {

// A position found by rfind as an int, -1 when the character is absent.
int lastPosition(const std::string& text, char ch) {
    const std::size_t found = text.rfind(ch);
    return found == std::string::npos ? -1 : static_cast<int>(found);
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
        token.left = parseNumber(state, token.text, state.base);
    }
    if (!token.text.empty()) {
        token.right = parseNumber(state, token.text, state.base);
        applyOperator(state, token.pendingOp);
    } else if (!lookup(state, token.pendingOp).infix) {
        // An infix operator without its right operand (5 + =) is left unapplied.
        applyOperator(state, token.pendingOp);
    }
    token.lastOp = '=';

    if (state.errorCode != ErrorCode::None) {
        reportError(state, message(107), token.pendingOp);
    } else {
        state.expressionText += " = " + formatNumber(state, token.result);
        showResult(state, token.result);
        token.left = token.result;
        token.right = 0;
        state.expressionText += ">";
        state.keyHistory.clear();
        if (show) {
            showExpression(state, state.expressionText);
            if (state.inputState == InputState::Buttons) showStatus(state, message(109));
        }
        if (!state.parenStack.empty()) {
            state.errorCode = ErrorCode::OpenParenthesis;
            reportError(state, message(154), '(');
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
            token.left = parseNumber(state, token.text, state.base);
            token.result = token.left;
            token.savedLeft = token.left;
            return;
        case '=':
            // Continuing from a result: left already holds it.
            return;
        default:
            break;
    }
    token.right = parseNumber(state, token.text, state.base);
    applyOperator(state, token.lastOp);
    token.left = token.result;
    showResult(state, token.result);
    // The mark goes where the previous application ended, so each intermediate result can be
    // found in the expression; a stale mark beyond the text (after editing) goes to its end.
    if (state.inputState == InputState::Buttons && state.expressionMark > 0) {
        const std::size_t at =
            std::min(static_cast<std::size_t>(state.expressionMark), state.expressionText.size());
        state.expressionText.insert(at, 1, EvaluationMark);
    }
    state.expressionMark = length(state.expressionText);
}

}  // namespace

void enterOperator(EngineState& state, OperatorCode code, bool show) {
    const OperatorEntry& entry = lookup(state, code);
    if (code == '=') {
        state.keyHistory += code;
        finishEquals(state, show);
        return;
    }
    if (entry.function && !state.isMode(ModeScience)) {
        state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, message(158), code);
        return;
    }
    state.keyHistory += code;
    applyPendingOperator(state);
    appendOperatorText(state, entry);

    Token& token = state.currentToken;
    token.pendingOp = code;
    token.previousOp = token.lastOp;
    token.lastOp = code;

    if (show) showExpression(state, state.expressionText);
    if (state.errorCode != ErrorCode::None) {
        // Reported after the operator has been written, so the failing step stays visible.
        reportError(state, message(107), code);
    } else if (show) {
        showStatus(state, message(state.inputState == InputState::Buttons ? 109 : 110));
    }
    state.currentToken.text.clear();
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry, std::string& text,
                        bool moveMark) {
    const int before = length(text);
    if (entry.infix) {
        text += entry.display;
        return;
    }

    // The operand a prefix, function or postfix operator acts on is the running value: everything
    // since the start of the line, the last "] ", the innermost open '(' or the last result.
    const int lineStart = lastPosition(text, '\n') + 1;
    const int bracket = lastPosition(text, ']');
    const int afterBracket = bracket < 0 ? -1 : bracket + 2;
    const int open = innermostOpenParenthesis(text);
    const int resultMark = lastPosition(text, '>');
    int start = std::max({afterBracket, open + 1, resultMark, lineStart});
    if (start < 1) start = 0;

    std::string head;
    std::string operand;
    if (start == resultMark) {
        // The operand is a carried result: the calculation it ended is closed with "] " and the
        // result is written again inside the braces.
        const int equals = lastPosition(text, '=');
        head = text.substr(0, static_cast<std::size_t>(resultMark)) + "] ";
        operand = text.substr(static_cast<std::size_t>(equals + 1));
        removeAll(operand, '>');
    } else {
        // "] " at the very end of a text that lost its blank would put the start past the end.
        const std::size_t cut = std::min(static_cast<std::size_t>(start), text.size());
        head = text.substr(0, cut);
        operand = text.substr(cut);
    }

    const bool postfix = entry.code == '@' || entry.code == '!';
    if (postfix) {
        text = head + "{" + operand + "}" + entry.display;
        if (moveMark && state.expressionMark == before) state.expressionMark = before + 1;
    } else {
        text = head + entry.display + "{" + operand + "}";
        if (moveMark && state.expressionMark == before) {
            state.expressionMark = before + 1 + length(entry.display);
        }
    }
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry) {
    appendOperatorText(state, entry, state.expressionText, true);
}

int innermostOpenParenthesis(const std::string& text) {
    // Closed groups at the end are cut off a copy first, so a parenthesis that has already been
    // matched never counts.
    std::string copy = text;
    for (;;) {
        const int close = lastPosition(copy, ')');
        const int open = lastPosition(copy, '(');
        if (close <= 0 || open >= close) break;
        copy.resize(open < 0 ? 0 : static_cast<std::size_t>(open));
    }
    return lastPosition(copy, '(');
}

void startNewCalculation(EngineState& state) {
    state.parenStack.clear();
    state.keyHistory.clear();
    state.expressionMark = 0;
    state.currentToken.reset();
    if (!state.expressionText.empty()) {
        if (state.expressionText.back() == '>') state.expressionText.pop_back();
        state.expressionText += "] ";
    }
    state.secondaryResult = NoSecondaryResult;
    showResult(state, state.currentToken.result);
}

}  // namespace abaquin
