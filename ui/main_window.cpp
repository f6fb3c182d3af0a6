#include "ui/main_window.h"

#include "core/messages.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/operator_entry.h"
#include "ops/output.h"

namespace abaquin {

void setUpMainWindow(EngineState& state) {
    setUpEngine(state);
    // Clear-all writes every selector's text, the memory field and the version line, so the
    // window starts showing its settings.
    clearAll(state);
}

void OnSysCommand(WindowRequests& window, int command) {
    // The four lowest bits of a menu command are the platform's own.
    if ((command & ~0xF) == AboutCommand) window.openAboutBox();
}

void onCancel(EngineState& state, WindowRequests& window) {
    window.askYesNo(message(MessageId::ExitQuestion), [&state, &window](bool yes) {
        if (!yes) return;
        state.calculation.currentToken.reset();
        window.closeWindow();
    });
}

}  // namespace abaquin
