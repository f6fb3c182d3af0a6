#include "ops/number_entry.h"

#include <string>

#include "core/messages.h"
#include "ops/operator_entry.h"
#include "ops/output.h"

namespace abaquin {

void enterDigit(EngineState& state, char ch, bool show) {
    // A key after '=' ends the completed calculation even when the key itself is refused.
    if (state.currentToken.lastOp == '=') startNewCalculation(state);
    if (!contains(state.numberChars, ch)) {
        reportError(state, MessageId::InvalidCharacter, ch);
        return;
    }
    if (contains(HexDigits, ch) && !contains(state.validDigits, ch)) {
        reportError(state, MessageId::DigitNotInBase, ch);
        return;
    }
    if (ch == SignKey) {
        const std::string& text = state.currentToken.text;
        // Within an operand the key subtracts, except right after the exponent letter, where it
        // is the exponent's sign.
        if (!text.empty() && (state.mode != Mode::Science || text.back() != 'e')) {
            enterOperator(state, '-', show);
            return;
        }
        ch = '-';
    }
    state.currentToken.text += ch;
    state.expressionText += ch;
    state.keyHistory += ch;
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
    if (state.currentToken.lastOp == '=') startNewCalculation(state);
    // Digits typed before stay in the expression, but the operand is the constant alone.
    state.currentToken.text = text;
    state.expressionText += text;
    if (show) {
        showExpression(state);
        showStatus(state, message(MessageId::ButtonsMode));
    }
}

void pressExponentKey(EngineState& state) {
    if (state.mode == Mode::Science) {
        enterDigit(state, 'e', true);
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, MessageId::ScienceOnly, 'e');
}

void pressEConstantKey(EngineState& state) {
    if (state.mode == Mode::Science) {
        enterConstant(state, state.eConstantText, true);
        state.keyHistory += ECode;
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, MessageId::ScienceOnly, ECode);
}

void pressPiKey(EngineState& state) {
    enterConstant(state, state.piText, true);
    state.keyHistory += PiCode;
}

}  // namespace abaquin
