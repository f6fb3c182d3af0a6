#include "engine/number_entry.h"

#include <string>

#include "engine/display.h"
#include "engine/messages.h"
#include "engine/operator_entry.h"

namespace abaquin {

void enterDigit(EngineState& state, char ch, bool show) {
    // A key after '=' ends the completed calculation even when the key itself is refused.
    if (state.currentToken.lastOp == '=') startNewCalculation(state);
    if (!contains(state.numberChars, ch)) {
        reportError(state, message(141), ch);
        return;
    }
    if (contains(HexDigits, ch) && !contains(state.validDigits, ch)) {
        reportError(state, message(103), ch);
        return;
    }
    if (ch == SignKey) {
        const std::string& text = state.currentToken.text;
        // Within an operand the key subtracts, except right after the exponent letter, where it
        // is the exponent's sign.
        if (!text.empty() && (!state.isMode(ModeScience) || text.back() != 'e')) {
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
        showStatus(state, message(state.inputState == InputState::Keyboard ? 110 : 109));
    }
}

void enterConstant(EngineState& state, const std::string& text, bool show) {
    if (state.currentToken.lastOp == '=') startNewCalculation(state);
    // Digits typed before stay in the expression, but the operand is the constant alone.
    state.currentToken.text = text;
    state.expressionText += text;
    if (show) {
        showExpression(state);
        showStatus(state, message(109));
    }
}

void pressExponentKey(EngineState& state) {
    if (state.isMode(ModeScience)) {
        enterDigit(state, 'e', true);
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, message(158), 'e');
}

void pressEConstantKey(EngineState& state) {
    if (state.isMode(ModeScience)) {
        enterConstant(state, state.eConstantText, true);
        state.keyHistory += ECode;
        return;
    }
    state.errorCode = ErrorCode::ScienceOnly;
    reportError(state, message(158), ECode);
}

void pressPiKey(EngineState& state) {
    enterConstant(state, state.piText, true);
    state.keyHistory += PiCode;
}

}  // namespace abaquin
