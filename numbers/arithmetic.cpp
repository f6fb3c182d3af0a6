#include "numbers/arithmetic.h"

#include <cmath>

#include "core/unit_table.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "numbers/unit_values.h"

namespace abaquin {

ErrorCode classifyResult(double value) {
    if (std::isnan(value)) return ErrorCode::NegativeOperand;
    if (std::isinf(value)) return ErrorCode::Overflow;
    return ErrorCode::None;
}

// The angle goes through its display text so that the function sees the angle as it is shown.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle) {
    // Only a base row can fail to read, and no angle row is one.
    ErrorCode unused = ErrorCode::None;
    return toBaseUnit(format, angleUnit, formatNumber(format, angle), unused);
}

double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians) {
    // A NaN (the arc tangent of one) has no digits to round; its display text would read as 0.
    if (std::isnan(radians)) return radians;
    return readDecimal(fromBaseUnit(format, angleUnit, radians));
}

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
    if (computed.remainder) state.secondaryResult = *computed.remainder;
}

OperatorContext contextOf(const EngineState& state) {
    return {state.taxRate, state.numberFormat(), state.angleUnit, state.accumulator};
}

}  // namespace

void applyOperator(EngineState& state, OperatorCode code) {
    Token& token = saveOperands(state.currentToken);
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

}  // namespace abaquin
