#include "ops/mode_selector.h"

#include <optional>

#include "core/messages.h"
#include "ops/output.h"

namespace abaquin {

void selectMode(EngineState& state, const std::string& selected) {
    // The selector lists only the four modes, so every selection names one.
    const std::optional<Mode> mode = modeNamed(selected);
    if (!mode) return;
    chooseMode(state, *mode);
    if (*mode != Mode::Normal) setSelectorText(state, BaseSelector, state.settings.baseText);
    // 's' is the seconds letter of a number in the sexagesimal mode, not the sine; the status
    // line says so.
    const std::string extra = *mode == Mode::Sexagesimal ? message(MessageId::Sexagesimal) : "";
    showStatus(state, message(MessageId::ModeSet) + selected + extra);
}

}  // namespace abaquin
