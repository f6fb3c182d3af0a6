#include "ops/memory.h"

#include "core/messages.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"
#include "ops/number_entry.h"
#include "ops/output.h"

namespace abaquin {
namespace {

// The operand being typed when there is one, otherwise the last computed value.
double operandValue(EngineState& state) {
    const Token& token = state.calculation.currentToken;
    if (!token.text.empty()) {
        return parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
    }
    return token.result;
}

void addToMemory(EngineState& state, double value) {
    state.memory += value;
    showMemory(state, state.memory);
    showStatus(state, message(MessageId::ButtonsMode));
}

}  // namespace

void memoryAdd(EngineState& state) {
    addToMemory(state, operandValue(state));
}

void memorySubtract(EngineState& state) {
    addToMemory(state, -operandValue(state));
}

void memoryRecall(EngineState& state) {
    const std::string& typed = state.calculation.currentToken.text;
    ExpressionRecord& expression = state.calculation.expressionText;
    // The operand being typed gives way to the recalled one. An operand that is not written at
    // the end of the expression (a group's value after ')') stays, so the group is not cut.
    if (!typed.empty() && expression.text().ends_with(typed)) expression.dropLast(typed.size());
    // The recalled operand is the text the memory field shows, so it carries that rounding.
    enterConstant(state, formatNumber(state.numberFormat(), state.memory), true);
}

}  // namespace abaquin
