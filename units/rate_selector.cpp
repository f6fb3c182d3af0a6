#include "units/rate_selector.h"

#include "engine/display.h"
#include "engine/messages.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

void setRate(EngineState& state, const std::string& text) {
    state.rateText = text;
    state.taxRate = decimalReading(text);
    showStatus(state, message(143) + state.rateText + "%");
}

}  // namespace

void selectRate(EngineState& state, const std::string& selected) {
    setRate(state, selected);
}

void typeRate(EngineState& state, const std::string& editText) {
    // A typed rate takes effect only once it is closed by '%'.
    if (editText.empty() || editText.back() != '%') return;
    setRate(state, editText.substr(0, editText.size() - 1));
}

void promptRate(EngineState& state) {
    showStatus(state, message(144));
}

}  // namespace abaquin
