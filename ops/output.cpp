#include "ops/output.h"

#include <string>

#include "core/messages.h"
#include "numbers/formatting.h"
#include "ops/operator_entry.h"

namespace abaquin {

void showExpression(EngineState& state) {
    ExpressionRecord& record = state.expressionText;
    state.display.updateExpressionField(record.text(), record.unchangedPrefix());
    record.markShown();
    // Leaving the field ends keyboard entry only once the engine writes the field again, so
    // that the typed line stays as typed until then.
    if (state.inputState == InputState::KeyboardLeft) state.inputState = InputState::Buttons;
}

void showStatus(EngineState& state, const std::string& text) {
    state.display.setStatusLine(text);
}

void showResult(EngineState& state, double value) {
    std::string shown = formatNumber(state.numberFormat(), value);
    // The sentinel is an exact value that no computation is expected to produce.
    if (state.secondaryResult != NoSecondaryResult) {
        shown += "; ";
        shown += formatNumber(state.numberFormat(), state.secondaryResult);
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
    appendOperatorText(state, lookup(state, key), form, false);
    return std::string(1, key) + " = " + form.text() + refusal;
}

}  // namespace

void reportError(EngineState& state, MessageId refusal, char key) {
    std::string status;
    bool resets = true;
    switch (state.errorCode) {
        case ErrorCode::SqrtOfNegative:
            status = message(MessageId::SqrtOfNegative);
            break;
        case ErrorCode::DivisionByZero:
            status = message(MessageId::DivisionByZero);
            break;
        case ErrorCode::NegativeOperand:
            status = message(MessageId::NegativeFirstOperand);
            break;
        case ErrorCode::LogOfNegative:
            status = message(MessageId::LogOfNegative);
            break;
        case ErrorCode::SinCosRange:
            status = message(MessageId::SinCosRange);
            break;
        case ErrorCode::Overflow:
            status = message(MessageId::Overflow);
            break;
        case ErrorCode::PrecisionNotice:
            status = message(MessageId::PrecisionNotice);
            resets = false;
            break;
        case ErrorCode::ScienceOnly:
            status = scienceOnlyText(state, key);
            resets = false;
            break;
        case ErrorCode::None:
        case ErrorCode::InvalidOperator:
        case ErrorCode::OpenParenthesis:
            // Only the base message reads on into the base text; a digit refused for another
            // reason (A to F in the sexagesimal mode) is quoted like any other key.
            if (contains(HexDigits, key) && !contains(state.validDigits, key) &&
                refusal == MessageId::DigitNotInBase) {
                status = std::string(1, key) + message(refusal) + state.baseText;
            } else {
                status = "'" + std::string(1, key) + "'" + message(refusal);
            }
            break;
    }
    // Refusals and notices report with no error pending (or a harmless one) and keep the
    // calculation; real errors abandon it.
    if (resets && state.errorCode != ErrorCode::None) {
        startNewCalculation(state);
        showExpression(state);
    }
    state.errorCode = ErrorCode::None;
    showStatus(state, status);
    beep(state);
}

}  // namespace abaquin
