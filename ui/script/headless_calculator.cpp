/*
 * Wires a window's model to a recorder and an engine state, then gathers what a `show` reports of
 * the window into a WindowView.
 */
#include "ui/script/headless_calculator.h"

#include "ui/controls.h"
#include "ui/main_window.h"

namespace abaquin {

HeadlessCalculator::HeadlessCalculator() : recorder_(window_.model()), state_(window_.model()) {
    window_.model().attach(state_);
    setUpMainWindow(state_);
}

WindowView HeadlessCalculator::show() {
    WindowView view;
    for (int control : {ExpressionField, StatusLine, ResultField, MemoryField}) {
        view.texts[control] = window_.field(control).text;
    }
    for (int selector : Selectors) {
        view.texts[selector] = window_.field(selector).text;
    }
    view.focus = window_.focusedControl();
    view.question = window_.question();
    view.closed = window_.closed();
    // Taking empties the recorder, so a second show with no events in between reports no beeps and
    // no help.
    view.beeps = recorder_.takeBeeps();
    view.help = recorder_.takeHelpRequest();
    return view;
}

}  // namespace abaquin
