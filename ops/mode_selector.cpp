#include "ops/mode_selector.h"

#include <algorithm>

#include "core/messages.h"
#include "ops/output.h"

namespace abaquin {
namespace {

void removeSine(std::string& codes) {
    std::erase(codes, 's');
}

}  // namespace

void selectMode(EngineState& state, const std::string& selected) {
    std::string extra;
    state.modeText = selected;
    if (state.isMode(ModeNormal)) {
        state.numberChars = DefaultNumberChars;
        removeSine(state.operatorCodes);
        state.operatorCodes += 's';
    } else {
        // Only NORMAL keeps another base: every other form of number is decimal.
        state.base = 10;
        state.baseText = "10";
        state.validDigits = "0123456789";
        setSelectorText(state, BaseSelector, state.baseText);
        if (state.isMode(ModeSexagesimal)) {
            // 's' is the seconds letter of a number here, not the sine.
            state.numberChars = SexagesimalChars;
            removeSine(state.operatorCodes);
            extra = message(MessageId::Sexagesimal);
        } else if (state.isMode(ModeScience)) {
            state.numberChars = ScienceNumberChars;
            removeSine(state.operatorCodes);
            state.operatorCodes += 's';
        } else {
            state.numberChars = DefaultNumberChars;
            removeSine(state.operatorCodes);
        }
    }
    showStatus(state, message(MessageId::ModeSet) + state.modeText + extra);
}

}  // namespace abaquin
