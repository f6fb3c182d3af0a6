#include "ui/main_window.h"

#include "engine/display.h"
#include "engine/messages.h"

namespace abaquin {

void setUpMainWindow(EngineState& state) {
    setUpEngine(state);
    // The set-up's last step goes here: clear-all, which writes every selector's text and the
    // version line, arrives with the editing commands.
}

void onCancel(EngineState& state) {
    state.display.askYesNo(message(155), [&state](bool yes) {
        if (!yes) return;
        state.currentToken.reset();
        state.display.closeWindow();
    });
}

}  // namespace abaquin
