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
double toRadians(EngineState& state, double angle) {
    return toBaseUnit(state, *state.angleUnit, formatNumber(state, angle));
}

double fromRadians(EngineState& state, double radians) {
    // A NaN (the arc tangent of one) has no digits to round; its display text would read as 0.
    if (std::isnan(radians)) return radians;
    return readDecimal(fromBaseUnit(state, *state.angleUnit, radians));
}

namespace {

// An application starts by saving the operands, so that backspace can put them back.
Token& saveOperands(Token& token) {
    token.savedLeft = token.left;
    token.savedRight = token.right;
    return token;
}

void store(EngineState& state, Computed computed) {
    state.accumulator = computed.value;
    state.errorCode = computed.error;
}

}  // namespace

void applyOperator(EngineState& state, OperatorCode code) {
    Token& token = saveOperands(state.currentToken);
    if (code == 0) {
        // No operator: the operand becomes the value, and a pending verdict stays pending.
        state.accumulator = token.left;
    } else if (isOperatorCode(code)) {
        store(state, lookupOperator(code).compute(state, token.left, token.right));
    } else {
        state.errorCode = ErrorCode::InvalidOperator;
    }
    token.lastOp = code;
    token.result = state.accumulator;
}

}  // namespace abaquin
