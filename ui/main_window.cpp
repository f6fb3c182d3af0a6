#include "ui/main_window.h"

#include "core/messages.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/output.h"

namespace abaquin {

void setUpMainWindow(EngineState& state) {
    setUpEngine(state);
    // Clear-all writes every selector's text, the memory field and the version line, so the
    // window starts showing its settings.
    clearAll(state);
}

void OnSysCommand(EngineState& state, int command) {
    // The four lowest bits of a menu command are the platform's own.
    if ((command & ~0xF) == AboutCommand) state.display.openAboutBox();
}

void onCancel(EngineState& state) {
    state.display.askYesNo(message(MessageId::ExitQuestion), [&state](bool yes) {
        if (!yes) return;
        state.currentToken.reset();
        state.display.closeWindow();
    });
}

}  // namespace abaquin
