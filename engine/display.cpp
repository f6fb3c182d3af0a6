#include "engine/display.h"

#include <string>

#include "engine/messages.h"
#include "engine/operator_entry.h"
#include "numbers/formatting.h"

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
    std::string shown = formatNumber(state, value);
    // The sentinel is an exact value that no computation is expected to produce.
    if (state.secondaryResult != NoSecondaryResult) {
        shown += "; ";
        shown += formatNumber(state, state.secondaryResult);
    }
    state.display.setResultField(shown);
}

void showMemory(EngineState& state, double value) {
    state.display.setMemoryField(formatNumber(state, value));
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
std::string scienceOnlyText(EngineState& state, const std::string& message, char key) {
    if (key == ECode || key == 'e') return "e" + message;
    ExpressionRecord form;
    form += " ";
    appendOperatorText(state, lookup(state, key), form, false);
    return std::string(1, key) + " = " + form.text() + message;
}

}  // namespace

void reportError(EngineState& state, const std::string& message, char key) {
    std::string status;
    bool resets = true;
    switch (state.errorCode) {
        case ErrorCode::SqrtOfNegative:
            status = abaquin::message(106);
            break;
        case ErrorCode::DivisionByZero:
            status = abaquin::message(104);
            break;
        case ErrorCode::NegativeOperand:
            status = abaquin::message(105);
            break;
        case ErrorCode::LogOfNegative:
            status = abaquin::message(102);
            break;
        case ErrorCode::SinCosRange:
            status = abaquin::message(139);
            break;
        case ErrorCode::Overflow:
            status = abaquin::message(157);
            break;
        case ErrorCode::PrecisionNotice:
            status = abaquin::message(111);
            resets = false;
            break;
        case ErrorCode::ScienceOnly:
            status = scienceOnlyText(state, message, key);
            resets = false;
            break;
        case ErrorCode::None:
        case ErrorCode::InvalidOperator:
        case ErrorCode::OpenParenthesis:
            // Only the base message reads on into the base text; a digit refused for another
            // reason (A to F in the sexagesimal mode) is quoted like any other key.
            if (contains(HexDigits, key) && !contains(state.validDigits, key) &&
                message == abaquin::message(103)) {
                status = std::string(1, key) + message + state.baseText;
            } else {
                status = "'" + std::string(1, key) + "'" + message;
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
