#include "ops/selectors.h"

#include "core/messages.h"
#include "numbers/parsing.h"
#include "ops/editing.h"
#include "ops/output.h"

namespace abaquin {
namespace {

bool isValidBase(long long base) {
    return base >= 2 && base <= 16;
}
bool isValidDecimals(long long decimals) {
    return decimals >= 0 && decimals <= 9;
}

// Formatting and reading work only for bases 2 to 16 and 0 to 9 decimals, so a typed value
// outside them is refused, in the same form as a refused key: the text in quotes, then why.
void refuse(EngineState& state, const std::string& text, MessageId refusal) {
    showStatus(state, "'" + text + "'" + message(refusal));
    beep(state);
}

// The selector goes back to the base in force, so it never shows a base that is not used.
void refuseBase(EngineState& state, const std::string& text) {
    refuse(state, text, MessageId::InvalidBase);
    setSelectorText(state, BaseSelector, state.settings.baseText);
}

void changeBase(EngineState& state, const std::string& text, bool fieldHoldsText) {
    applyBase(state, text);
    clearEntry(state, fieldHoldsText);
    // Last, so the base message is what stays on the status line after the change.
    showStatus(state, message(MessageId::BaseSet) + state.settings.baseText);
}

}  // namespace

void applyBase(EngineState& state, const std::string& baseText) {
    chooseBase(state, static_cast<int>(integerReading(baseText)), baseText);
    if (state.settings.base != 10) {
        // The base switched to NORMAL with no decimals: both selectors show it.
        setSelectorText(state, DecimalsSelector, state.settings.decimalsText);
        setSelectorText(state, ModeSelector, std::string(modeText(state.settings.mode)));
    }
}

void onBaseSelected(EngineState& state, const std::string& selected, bool fieldHoldsText) {
    if (!isValidBase(integerReading(selected))) {
        refuseBase(state, selected);
        return;
    }
    changeBase(state, selected, fieldHoldsText);
}

void onBaseTyped(EngineState& state, const std::string& editText, bool fieldHoldsText) {
    // A typed base takes effect only once it is closed by 'b'.
    if (editText.empty() || editText.back() != 'b') return;
    const std::string text = editText.substr(0, editText.size() - 1);
    if (!isValidBase(integerReading(text))) {
        refuseBase(state, text);
        return;
    }
    // The 'b' disappears from the edit field.
    setSelectorText(state, BaseSelector, text);
    changeBase(state, text, fieldHoldsText);
}

void onBaseFocus(EngineState& state) {
    showStatus(state, message(MessageId::BasePrompt));
}

void onDecimalsSelected(EngineState& state, const std::string& selected) {
    onDecimalsTyped(state, selected);
}

void onDecimalsTyped(EngineState& state, const std::string& editText) {
    const long long decimals = integerReading(editText);
    if (!isValidDecimals(decimals)) {
        refuse(state, editText, MessageId::InvalidDecimals);
        return;
    }
    chooseDecimals(state, static_cast<int>(decimals), editText);
    showStatus(state, message(MessageId::DecimalsSet) + state.settings.decimalsText);
}

void onDecimalsFocus(EngineState& state) {
    showStatus(state, message(MessageId::DecimalsPrompt));
}

void onAngleSelected(EngineState& state, const std::string& selected) {
    chooseAngle(state, selected);
    showStatus(state, message(MessageId::AnglesIn) + state.settings.angleText);
}

}  // namespace abaquin
