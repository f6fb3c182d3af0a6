#include "ops/operator_entry.h"

#include <algorithm>
#include <string>

#include "core/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "numbers/parsing.h"
#include "ops/output.h"
#include "ops/record_scan.h"

namespace abaquin {
namespace {

// An application starts by saving the operands, so that backspace can put them back.
Token& saveOperands(Token& token) {
    token.savedLeft = token.left;
    token.savedRight = token.right;
    return token;
}

void store(EngineState& state, const Computed& computed) {
    state.accumulator = computed.value;
    state.errorCode = computed.error;
    if (computed.remainder) state.calculation.secondaryResult = *computed.remainder;
}

OperatorContext contextOf(const EngineState& state) {
    return {state.settings.taxRate, state.numberFormat(), state.settings.angleUnit,
            state.accumulator};
}

int length(const std::string& text) {
    return static_cast<int>(text.size());
}

void removeAll(std::string& text, char ch) {
    std::erase(text, ch);
}

void finishEquals(EngineState& state, bool show) {
    Token& token = state.calculation.currentToken;
    if (token.pendingOp == 0 && !token.text.empty()) {
        token.left =
            parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
    }
    if (!token.text.empty()) {
        token.right =
            parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
        applyOperator(state, token.pendingOp);
    } else if (!lookupOperator(token.pendingOp).infix()) {
        // An infix operator without its right operand (5 + =) is left unapplied.
        applyOperator(state, token.pendingOp);
    }
    token.lastOp = '=';

    if (state.errorCode != ErrorCode::None) {
        reportError(state, MessageId::InvalidExpression, token.pendingOp);
    } else {
        state.calculation.expressionText +=
            " = " + formatNumber(state.numberFormat(), token.result);
        showResult(state, token.result);
        token.left = token.result;
        token.right = 0;
        state.calculation.expressionText += ">";
        state.calculation.keyHistory.clear();
        if (show) {
            showExpression(state);
            if (state.inputState == InputState::Buttons)
                showStatus(state, message(MessageId::ButtonsMode));
        }
        if (!state.calculation.parenStack.empty()) {
            state.errorCode = ErrorCode::OpenParenthesis;
            reportError(state, MessageId::OpenParenthesis, '(');
        }
    }
    // The report may have started a new calculation; the Token is the same object either way.
    state.calculation.currentToken.pendingOp = 0;
    state.calculation.currentToken.text.clear();
}

void applyPendingOperator(EngineState& state) {
    Token& token = state.calculation.currentToken;
    switch (token.lastOp) {
        case 0:
            token.left =
                parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
            token.result = token.left;
            token.savedLeft = token.left;
            return;
        case '=':
            // Continuing from a result: left already holds it.
            return;
        default:
            break;
    }
    token.right =
        parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
    applyOperator(state, token.lastOp);
    token.left = token.result;
    showResult(state, token.result);
    // The mark goes where the previous application ended, so each intermediate result can be
    // found in the expression; a stale mark beyond the text (after editing) goes to its end.
    if (state.inputState == InputState::Buttons && state.calculation.expressionMark > 0) {
        const std::size_t at = std::min(static_cast<std::size_t>(state.calculation.expressionMark),
                                        state.calculation.expressionText.size());
        state.calculation.expressionText.insert(at, EvaluationMark);
    }
    state.calculation.expressionMark = length(state.calculation.expressionText.text());
}

// The operand is a carried result: the calculation it ended is closed with "] " and the result
// is written again inside the braces.
void wrapCarriedResult(ExpressionRecord& record, const OperatorEntry& entry, int start) {
    const std::string& text = record.text();
    const int equals = lastPosition(text, '=');
    std::string operand = text.substr(static_cast<std::size_t>(equals + 1));
    removeAll(operand, '>');
    record.erase(static_cast<std::size_t>(start));
    record += "] ";
    if (!entry.postfix()) record += entry.display;
    record += '{';
    record += operand;
    record += '}';
    if (entry.postfix()) record += entry.display;
}

// The operand stays where it is: only the few bytes around it are written.
void wrapInPlace(ExpressionRecord& record, const OperatorEntry& entry, int start) {
    // "] " at the very end of a text that lost its blank would put the start past the end.
    const std::size_t cut = std::min(static_cast<std::size_t>(start), record.size());
    if (entry.postfix()) {
        record.insert(cut, '{');
        record += '}';
        record += entry.display;
    } else {
        record.insert(cut, std::string(entry.display) + '{');
        record += '}';
    }
}

}  // namespace

void setUpEngine(EngineState& state) {
    state.settings.operatorCodes = operatorCodesOfRows();
    state.settings.nonFunctionCodes = nonFunctionCodesOfRows();
}

void applyOperator(EngineState& state, OperatorCode code) {
    Token& token = saveOperands(state.calculation.currentToken);
    if (code == 0) {
        // No operator: the operand becomes the value, and a pending verdict stays pending.
        state.accumulator = token.left;
    } else if (isOperatorCode(code)) {
        store(state, lookupOperator(code).compute(contextOf(state), token.left, token.right));
    } else {
        state.errorCode = ErrorCode::InvalidOperator;
    }
    token.lastOp = code;
    token.result = state.accumulator;
}

void enterOperator(EngineState& state, OperatorCode code, bool show) {
    const OperatorEntry& entry = lookupOperator(code);
    if (code == '=') {
        state.calculation.keyHistory += code;
        finishEquals(state, show);
        return;
    }
    if (entry.function() && state.settings.mode != Mode::Science) {
        state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, MessageId::ScienceOnly, code);
        return;
    }
    state.calculation.keyHistory += code;
    applyPendingOperator(state);
    appendOperatorText(state, entry);

    Token& token = state.calculation.currentToken;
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
    state.calculation.currentToken.text.clear();
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry, ExpressionRecord& record,
                        bool moveMark) {
    const std::string& text = record.text();
    const int before = length(text);
    if (entry.infix()) {
        record += entry.display;
        return;
    }

    // The operand a prefix, function or postfix operator acts on is the running value: everything
    // since the start of the line, the last "] ", the innermost open '(' or the last result.
    const OperandFloor floor = operandFloor(text);
    const int open = innermostOpenParenthesis(text, floor.start);
    const int start = std::max(floor.start, open + 1);
    if (start == floor.resultMark) {
        wrapCarriedResult(record, entry, start);
    } else {
        wrapInPlace(record, entry, start);
    }

    if (moveMark && state.calculation.expressionMark == before) {
        const int written = entry.postfix() ? 0 : static_cast<int>(entry.display.size());
        state.calculation.expressionMark = before + 1 + written;
    }
}

void appendOperatorText(EngineState& state, const OperatorEntry& entry) {
    appendOperatorText(state, entry, state.calculation.expressionText, true);
}

void startNewCalculation(EngineState& state) {
    state.calculation.parenStack.clear();
    state.calculation.keyHistory.clear();
    state.calculation.keypadPart.clear();
    state.calculation.expressionMark = 0;
    state.calculation.currentToken.reset();
    if (!state.calculation.expressionText.empty()) {
        if (state.calculation.expressionText.back() == '>')
            state.calculation.expressionText.dropLast(1);
        state.calculation.expressionText += "] ";
    }
    state.calculation.secondaryResult = NoSecondaryResult;
    showResult(state, state.calculation.currentToken.result);
}

}  // namespace abaquin
