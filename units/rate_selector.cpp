#include "units/rate_selector.h"

#include <cmath>

#include "engine/display.h"
#include "engine/messages.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

void setRate(EngineState& state, const std::string& text) {
    const double rate = decimalReading(text);
    if (!std::isfinite(rate)) {
        // A rate beyond the largest double (1e999) would turn every tax and financial result
        // into an infinity or no number at all: it is refused, and the selector goes back to the
        // rate in force, as the base selector does.
        showStatus(state, "'" + text + "'" + message(163));
        beep(state);
        setSelectorText(state, RateSelector, state.rateText);
        return;
    }
    state.rateText = text;
    state.taxRate = rate;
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
