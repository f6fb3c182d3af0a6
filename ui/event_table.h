// The event table: the one place where the window's controls meet the calculator's operations.
//
// A front end (the Qt window or the headless window of abaquin-cli) turns what the user did into
// an Event on a control number and hands it to raiseEvent; the row for that event runs one
// operation on the EngineState, which writes back to the window only through Display; the
// window's own operations ask for its services through WindowRequests. An event
// without a row does nothing, as on the real window.
#pragma once

#include <span>
#include <string>

#include "core/engine_state.h"
#include "ui/window_requests.h"

namespace abaquin {

enum class EventKind {
    Click,
    FocusGained,
    FocusLost,
    TextChanged,       // the user changed an edit field or a list's edit text
    SelectionChanged,  // the user picked an item of a list
    ExitRequest,       // Esc, the close box, Alt+F4
    Help,              // the F1 key
    ContextMenu,       // a right click, or the context-menu key
    SystemCommand,     // an item of the window menu
};

struct Event {
    EventKind kind;
    // The control concerned: the clicked or focused one; for Help the control with the focus;
    // for ContextMenu the right-clicked control, or WindowControl for the window's background.
    int control;
    // Windows-1252. TextChanged: the whole new edit text of a selector, the last line of the
    // expression field; SelectionChanged: the text of the selected item; the click of the
    // default button (the Enter key): the expression field's last line. Empty otherwise.
    std::string text;
    // SystemCommand: the menu item's command number.
    int command = 0;
    // Whether the expression field holds any text, which clear entry and a new base need: the
    // window tells it with every event, so the engine never reads the field.
    bool expressionFieldHoldsText = false;
};

// `key` is the row's key character or operator code, 0 where the operation needs none.
using Operation = void (*)(EngineState& state, WindowRequests& window, char key,
                           const Event& event);

// The control of rows that answer a window-level event whatever control it concerns.
inline constexpr int AnyControl = 0;

struct EventRow {
    EventKind kind;
    int control;
    char key;
    Operation operation;
};

std::span<const EventRow> eventTable();

// The row that handles `kind` on `control`; nullptr when the event has no action.
const EventRow* findEventRow(EventKind kind, int control);

// Runs the event's operation; false when the event has no row and so did nothing.
bool raiseEvent(EngineState& state, WindowRequests& window, const Event& event);

}  // namespace abaquin
