#include "ops/number_entry.h"

#include <string>

#include "core/messages.h"
#include "ops/operator_entry.h"
#include "ops/output.h"

namespace abaquin {

void enterDigit(EngineState& state, char ch, bool show) {
    // A key after '=' ends the completed calculation even when the key itself is refused.
    if (state.calculation.currentToken.lastOp == '=') startNewCalculation(state);
    if (!contains(state.settings.numberChars, ch)) {
        reportError(state, MessageId::InvalidCharacter, ch);
        return;
    }
    if (contains(HexDigits, ch) && !contains(state.settings.validDigits, ch)) {
        reportError(state, MessageId::DigitNotInBase, ch);
        return;
    }
    if (ch == SignKey) {
        const std::string& text = state.calculation.currentToken.text;
        // Within an operand the key subtracts, except right after the exponent letter, where it
        // is the exponent's sign.
        if (!text.empty() && (state.settings.mode != Mode::Science || text.back() != 'e')) {
            enterOperator(state, '-', show);
            return;
        }
        ch = '-';
    }
    state.calculation.currentToken.text += ch;
    state.calculation.expressionText += ch;
    state.calculation.keyHistory += ch;
    // A replayed line (show false) is shown once its replay ends; showing it after each digit
    // would copy the whole record once per character typed.
    if (show) {
        showExpression(state);
        showStatus(state,
                   message(state.inputState == InputState::Keyboard ? MessageId::KeyboardMode
                                                                    : MessageId::ButtonsMode));
    }
}

void enterConstant(EngineState& state, const std::string& text, bool show) {
    if (state.calculation.currentToken.lastOp == '=') startNewCalculation(state);
    // Digits typed before stay in the expression, but the operand is the constant alone.
    state.calculation.currentToken.text = text;
    state.calculation.expressionText += text;
    if (show) {
        showExpression(state);
        showStatus(state, message(MessageId::ButtonsMode));
    }
}

void pressExponentKey(EngineState& state) {
    if (state.settings.mode == Mode::Science) {
        enterDigit(state, 'e', true);
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, MessageId::ScienceOnly, 'e');
}

void pressEConstantKey(EngineState& state) {
    if (state.settings.mode == Mode::Science) {
        enterConstant(state, state.settings.eConstantText, true);
        state.calculation.keyHistory += ECode;
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, MessageId::ScienceOnly, ECode);
}

void pressPiKey(EngineState& state) {
    enterConstant(state, state.settings.piText, true);
    state.calculation.keyHistory += PiCode;
}

}  // namespace abaquin
