#include "ops/output.h"

#include <optional>
#include <string>
#include <utility>

#include "core/messages.h"
#include "numbers/formatting.h"
#include "ops/operator_entry.h"

namespace abaquin {

void showExpression(EngineState& state) {
    ExpressionRecord& record = state.calculation.expressionText;
    state.display.updateExpressionField(record.text(), record.unchangedPrefix());
    record.markShown();
    // Leaving the field ends keyboard entry only once the engine writes the field again, so
    // that the typed line stays as typed until then.
    if (state.inputState == InputState::KeyboardLeft) {
        state.inputState = InputState::Buttons;
        state.calculation.keypadPart.clear();
    }
}

void showStatus(EngineState& state, const std::string& text) {
    state.display.setStatusLine(text);
}

void showResult(EngineState& state, double value) {
    std::string shown = formatNumber(state.numberFormat(), value);
    // The sentinel is an exact value that no computation is expected to produce.
    if (state.calculation.secondaryResult != NoSecondaryResult) {
        shown += "; ";
        shown += formatNumber(state.numberFormat(), state.calculation.secondaryResult);
    }
    state.display.setResultField(shown);
}

void showMemory(EngineState& state, double value) {
    state.display.setMemoryField(formatNumber(state.numberFormat(), value));
}

void setSelectorText(EngineState& state, int control, const std::string& text) {
    state.display.setSelectorText(control, text);
}

void beep(EngineState& state) {
    state.display.beep();
}

namespace {

// The key of a SCIENCE-only refusal as the user would see it written: "c = cos{ }" for the
// cosine key, the letter alone for the exponent and the constant e.
std::string scienceOnlyText(EngineState& state, char key) {
    const std::string& refusal = message(MessageId::ScienceOnly);
    if (key == ECode || key == 'e') return "e" + refusal;
    ExpressionRecord form;
    form += " ";
    appendOperatorText(state, lookupOperator(key), form, false);
    return std::string(1, key) + " = " + form.text() + refusal;
}

// The messages of the errors a computation can end with.
constexpr std::pair<ErrorCode, MessageId> ErrorMessages[] = {
    {ErrorCode::SqrtOfNegative, MessageId::SqrtOfNegative},
    {ErrorCode::DivisionByZero, MessageId::DivisionByZero},
    {ErrorCode::NegativeOperand, MessageId::NegativeFirstOperand},
    {ErrorCode::LogOfNegative, MessageId::LogOfNegative},
    {ErrorCode::SinCosRange, MessageId::SinCosRange},
    {ErrorCode::Overflow, MessageId::Overflow},
};

std::optional<MessageId> errorMessage(ErrorCode code) {
    for (const auto& [error, id] : ErrorMessages) {
        if (error == code) return id;
    }
    return std::nullopt;
}

// A refused key, quoted before the refusal's message. Only the base message reads on into the
// base text; a digit refused for another reason (A to F in the sexagesimal mode) is quoted like
// any other key.
std::string refusalText(const EngineState& state, MessageId refusal, char key) {
    if (contains(HexDigits, key) && !contains(state.settings.validDigits, key) &&
        refusal == MessageId::DigitNotInBase) {
        std::string text(1, key);
        text += message(refusal);
        text += state.settings.baseText;
        return text;
    }
    std::string text = "'";
    text += key;
    text += '\'';
    text += message(refusal);
    return text;
}

}  // namespace

// Each branch returns a fresh string rather than assigning to one declared empty: GCC 12 at -O3
// takes the assignment for an overlapping copy and warns.
std::string reportText(EngineState& state, MessageId refusal, char key) {
    if (const std::optional<MessageId> error = errorMessage(state.errorCode)) {
        return message(*error);
    }
    if (state.errorCode == ErrorCode::PrecisionNotice) return message(MessageId::PrecisionNotice);
    if (state.errorCode == ErrorCode::ScienceOnly) return scienceOnlyText(state, key);
    return refusalText(state, refusal, key);
}

void reportError(EngineState& state, MessageId refusal, char key) {
    const std::string status = reportText(state, refusal, key);
    // Refusals and notices report with no error pending (or a harmless one) and keep the
    // calculation; real errors abandon it.
    const bool resets = state.errorCode != ErrorCode::None &&
                        state.errorCode != ErrorCode::PrecisionNotice &&
                        state.errorCode != ErrorCode::ScienceOnly;
    if (resets) {
        startNewCalculation(state);
        showExpression(state);
    }
    state.errorCode = ErrorCode::None;
    showStatus(state, status);
    beep(state);
}

}  // namespace abaquin
