#include "ops/rate_selector.h"

#include <cmath>

#include "core/messages.h"
#include "numbers/parsing.h"
#include "ops/output.h"

namespace abaquin {
namespace {

void setRate(EngineState& state, const std::string& text) {
    const double rate = decimalReading(text);
    if (!std::isfinite(rate)) {
        // A rate beyond the largest double (1e999) would turn every tax and financial result
        // into an infinity or no number at all: it is refused, and the selector goes back to the
        // rate in force, as the base selector does.
        showStatus(state, "'" + text + "'" + message(MessageId::InvalidRate));
        beep(state);
        setSelectorText(state, RateSelector, state.settings.rateText);
        return;
    }
    chooseRate(state, rate, text);
    showStatus(state, message(MessageId::RateSet) + state.settings.rateText + "%");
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
    showStatus(state, message(MessageId::RatePrompt));
}

}  // namespace abaquin
