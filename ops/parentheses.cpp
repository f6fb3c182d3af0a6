#include "ops/parentheses.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"
#include "ops/operator_entry.h"
#include "ops/output.h"

namespace abaquin {

namespace {

// A finite value rounded to 12 significant digits: the digits without trailing zeros and the
// decimal exponent of the first one.
struct SignificantDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double value) {
    const DecimalDigits rounded = decimalDigits(std::fabs(value), 12);
    SignificantDigits result{std::signbit(value), rounded.digits, rounded.exponent};
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

// Twelve significant digits, positional from 0.1 to below 10^12, exponent notation elsewhere;
// the point always stays, as the scientific display writes it.
std::string decimalText(double value) {
    const SignificantDigits parts = significantDigits(value);
    const std::string sign = parts.negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 0.1 && magnitude < 1e12)) {
        if (parts.exponent < 0) {
            return sign + "0." + std::string(static_cast<std::size_t>(-parts.exponent - 1), '0') +
                   parts.digits;
        }
        const std::size_t integerLength = static_cast<std::size_t>(parts.exponent) + 1;
        std::string digits = parts.digits;
        if (digits.size() < integerLength) digits.append(integerLength - digits.size(), '0');
        return sign + digits.substr(0, integerLength) + "." + digits.substr(integerLength);
    }
    std::string exponent = integerText(std::abs(parts.exponent));
    if (exponent.size() < 3) exponent.insert(0, 3 - exponent.size(), '0');
    return sign + parts.digits.substr(0, 1) + "." + parts.digits.substr(1) + "e" +
           (parts.exponent < 0 ? "-" : "+") + exponent;
}

// In the sexagesimal mode a point separates hours, minutes and seconds, so the value is written
// without one: whole numbers as plain digits, others as integer digits with an exponent.
std::string sexagesimalText(double value) {
    const SignificantDigits parts = significantDigits(value);
    const std::string sign = parts.negative ? "-" : "";
    const int fractionDigits = static_cast<int>(parts.digits.size()) - 1 - parts.exponent;
    if (fractionDigits <= 0 && parts.exponent < 12) {
        return sign + parts.digits + std::string(static_cast<std::size_t>(-fractionDigits), '0');
    }
    return sign + parts.digits + "e" + integerText(-fractionDigits);
}

// The group's value as the operand text of the outer level; the next operator reads it back with
// parseNumber, so the text has to read as this value in the current base and mode.
std::string groupValueText(const EngineState& state, double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (state.mode == Mode::Sexagesimal) return sexagesimalText(value);
    if (state.base != 10) return formatInBase(value, state.base);
    return decimalText(value);
}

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
    ExpressionRecord& record = state.expressionText;
    const std::string& text = record.text();
    const std::size_t size = text.size();
    const bool endsBraced =
        (size >= 1 && text[size - 1] == '}') || (size >= 2 && text[size - 2] == '}');
    if (endsBraced) {
        // The braces of the wrapped operator already delimit the group.
        if (!state.keyHistory.empty() && state.keyHistory.back() == ')') {
            state.keyHistory.back() = '}';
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
        const std::size_t openKey = matchingOpenKey(state.keyHistory);
        if (openKey != std::string::npos) state.keyHistory[openKey] = '{';
    } else if (size >= 2 && text[size - 2] == ']') {
        // An error inside the group restarted the line: the group still closes before "] ".
        record.insert(size - 2, ')');
    } else {
        record += ')';
    }
}

}  // namespace

void openParenthesis(EngineState& state) {
    if (state.currentToken.lastOp == '=') startNewCalculation(state);
    state.keyHistory += '(';
    state.parenStack.putAtFront(state.currentToken);
    state.currentToken = Token{};
    state.expressionText += " (";
}

void closeParenthesis(EngineState& state) {
    if (state.parenStack.empty()) {
        showStatus(state, message(MessageId::MissingOpenParenthesis));
        return;
    }
    state.undoInner = state.currentToken;
    Token outer = state.parenStack.takeFromFront();
    state.undoOuter = outer;
    state.keyHistory += ')';

    Token& inner = state.currentToken;
    if (inner.pendingOp != 0) {
        inner.right = parseNumber(state.numberFormat(), inner.text, state.base, state.errorCode);
        applyOperator(state, inner.pendingOp);
        showResult(state, inner.result);
    } else {
        inner.left = parseNumber(state.numberFormat(), inner.text, state.base, state.errorCode);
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
    outer.text = groupValueText(state, inner.result);
    state.currentToken = std::move(outer);

    writeClosingParenthesis(state);
}

}  // namespace abaquin
