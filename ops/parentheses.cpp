#include "ops/parentheses.h"

#include <string>

#include "core/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/parsing.h"
#include "ops/operand_text.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/record_scan.h"

namespace abaquin {

namespace {

// The '(' of the key history that the ')' at its end closes: the groups closed inside it are
// passed over. npos when there is none.
std::size_t matchingOpenKey(const std::string& history) {
    int depth = 0;
    for (std::size_t at = history.size(); at-- > 0;) {
        const char key = history[at];
        if (key == ')' || key == '}') ++depth;
        if (key == '(' || key == '{') {
            if (--depth == 0) return at;
        }
    }
    return std::string::npos;
}

// The '(' that a ')' closes, found from the start of the current calculation, where it stands
// in any text the keys write, and only failing that in the whole record.
int closedParenthesis(const std::string& text) {
    const int near = innermostOpenParenthesis(text, operandFloor(text).start);
    return near >= 0 ? near : innermostOpenParenthesis(text);
}

void writeClosingParenthesis(EngineState& state) {
    ExpressionRecord& record = state.calculation.expressionText;
    const std::string& text = record.text();
    const std::size_t size = text.size();
    const bool endsBraced =
        (size >= 1 && text[size - 1] == '}') || (size >= 2 && text[size - 2] == '}');
    if (endsBraced) {
        // The braces of the wrapped operator already delimit the group.
        if (!state.calculation.keyHistory.empty() && state.calculation.keyHistory.back() == ')') {
            state.calculation.keyHistory.back() = '}';
        }
        // The '(' that this ')' closes: a group already closed inside the wrapped operand keeps
        // its own parentheses.
        const int open = closedParenthesis(text);
        if (state.inputState == InputState::Buttons) {
            // The parenthesis becomes a dot, and a dot ends the group.
            if (open < 0) {
                record.insert(0, MiddleDot);
            } else {
                record.setChar(static_cast<std::size_t>(open), MiddleDot);
            }
            record += MiddleDot;
        } else if (open >= 0) {
            record.erase(static_cast<std::size_t>(open), 1);
        }
        const std::size_t openKey = matchingOpenKey(state.calculation.keyHistory);
        if (openKey != std::string::npos) state.calculation.keyHistory[openKey] = '{';
    } else if (size >= 2 && text[size - 2] == ']') {
        // An error inside the group restarted the line: the group still closes before "] ".
        record.insert(size - 2, ')');
    } else {
        record += ')';
    }
}

// The dot that opens the group a closing dot at text[end] ends: the braces of the wrapped
// operators inside it are passed over.
std::size_t openingDot(const std::string& text, std::size_t end) {
    int depth = 0;
    for (std::size_t at = end; at-- > 0;) {
        if (text[at] == '}') ++depth;
        if (text[at] == '{') --depth;
        if (text[at] == MiddleDot && depth == 0) return at;
    }
    return std::string::npos;
}

// Undoes what writeClosingParenthesis wrote at the end of the record and in the key history.
void unwriteClosingParenthesis(EngineState& state) {
    ExpressionRecord& record = state.calculation.expressionText;
    if (record.back() == MiddleDot) {
        const std::size_t dot = openingDot(record.text(), record.size() - 1);
        if (dot != std::string::npos) record.setChar(dot, '(');
    }
    record.dropLast(1);
    const std::size_t openKey = matchingOpenKey(state.calculation.keyHistory);
    if (openKey != std::string::npos) state.calculation.keyHistory[openKey] = '(';
    state.calculation.keyHistory.pop_back();
}

}  // namespace

void openParenthesis(EngineState& state) {
    if (state.calculation.currentToken.lastOp == '=') startNewCalculation(state);
    state.calculation.keyHistory += '(';
    state.calculation.parenStack.putAtFront(state.calculation.currentToken);
    state.calculation.currentToken = Token{};
    state.calculation.expressionText += " (";
}

void closeParenthesis(EngineState& state) {
    if (state.calculation.parenStack.empty()) {
        showStatus(state, message(MessageId::MissingOpenParenthesis));
        return;
    }
    state.calculation.undoInner = state.calculation.currentToken;
    Token outer = state.calculation.parenStack.takeFromFront();
    state.calculation.undoOuter = outer;
    state.calculation.keyHistory += ')';

    Token& inner = state.calculation.currentToken;
    if (inner.pendingOp != 0) {
        inner.right =
            parseNumber(state.numberFormat(), inner.text, state.settings.base, state.errorCode);
        applyOperator(state, inner.pendingOp);
        showResult(state, inner.result);
    } else {
        inner.left =
            parseNumber(state.numberFormat(), inner.text, state.settings.base, state.errorCode);
        applyOperator(state, 0);
        showResult(state, inner.result);
        // A group without an operator computes nothing that can fail.
        state.errorCode = ErrorCode::None;
    }

    if (state.errorCode == ErrorCode::None) {
        // A percentage group stands for the fraction, as in 200 x (50 % 20).
        if (inner.pendingOp == '%') inner.result *= 0.01;
    } else {
        // The report resets the inner level; the outer one, already off the stack, receives 0.
        reportError(state, MessageId::InvalidExpression, inner.pendingOp);
    }

    if (outer.pendingOp == 0) {
        outer.left = inner.result;
    } else {
        outer.right = inner.result;
    }
    outer.text = operandText(state, inner.result, OperandDigits::Group);
    state.calculation.currentToken = std::move(outer);

    writeClosingParenthesis(state);
}

bool reopenParenthesis(EngineState& state) {
    const std::string& history = state.calculation.keyHistory;
    const bool closedLast = !history.empty() && (history.back() == ')' || history.back() == '}');
    const ExpressionRecord& record = state.calculation.expressionText;
    const bool recordClosed =
        !record.empty() && (record.back() == ')' || record.back() == MiddleDot);
    if (!closedLast || !recordClosed || !state.calculation.undoInner ||
        !state.calculation.undoOuter)
        return false;
    unwriteClosingParenthesis(state);
    state.calculation.currentToken = std::move(*state.calculation.undoInner);
    state.calculation.parenStack.putAtFront(std::move(*state.calculation.undoOuter));
    state.calculation.undoInner.reset();
    state.calculation.undoOuter.reset();
    return true;
}

}  // namespace abaquin
