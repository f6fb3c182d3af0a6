#include "ui/event_table.h"

#include "engine/display.h"
#include "engine/number_entry.h"
#include "engine/operator_entry.h"
#include "engine/parentheses.h"
#include "keyboard/editing.h"
#include "keyboard/keyboard_mode.h"
#include "keyboard/memory.h"
#include "keyboard/mode_selector.h"
#include "numbers/selectors.h"
#include "ui/context_help.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "units/conversion.h"
#include "units/rate_selector.h"

namespace abaquin {
namespace {

using E = EventKind;

void pressDigitKey(EngineState& state, char key, const Event&) {
    enterDigit(state, key, true);
}

void pressOperatorKey(EngineState& state, char key, const Event&) {
    enterOperator(state, key, true);
}

void pressExponent(EngineState& state, char, const Event&) {
    pressExponentKey(state);
}

void pressEConstant(EngineState& state, char, const Event&) {
    pressEConstantKey(state);
}

void pressPi(EngineState& state, char, const Event&) {
    pressPiKey(state);
}

// The parenthesis operations leave the showing to their caller, so that keyboard mode can
// replay a whole line before the field is rewritten.
void pressOpenParenthesis(EngineState& state, char, const Event&) {
    openParenthesis(state);
    showExpression(state);
}

void pressCloseParenthesis(EngineState& state, char, const Event&) {
    closeParenthesis(state);
    showExpression(state);
}

void requestExit(EngineState& state, char, const Event&) {
    onCancel(state);
}

void runSystemCommand(EngineState& state, char, const Event& event) {
    OnSysCommand(state, event.command);
}

void requestHelp(EngineState& state, char, const Event& event) {
    onHelpInfo(state, event.control);
}

void requestContextMenu(EngineState& state, char, const Event& event) {
    onContextMenu(state, event.control);
}

void openHelpPage(EngineState& state, char, const Event& event) {
    showHelpOf(state, event.control);
}

// Operations that take only the state.
template <void (*operation)(EngineState&)>
void run(EngineState& state, char, const Event&) {
    operation(state);
}

// Operations that take the selected item or the whole edit text of the event.
template <void (*operation)(EngineState&, const std::string&)>
void runWithText(EngineState& state, char, const Event& event) {
    operation(state, event.text);
}

constexpr EventRow Rows[] = {
    // The window.
    {E::ExitRequest, AnyControl, 0, requestExit},
    {E::SystemCommand, AnyControl, 0, runSystemCommand},
    // F1 and the context menu: the help requests.
    {E::Help, AnyControl, 0, requestHelp},
    {E::ContextMenu, AnyControl, 0, requestContextMenu},

    {E::Click, ExitButton, 0, requestExit},

    // Number entry. Control 1008 is "6" and 1009 is "5".
    {E::Click, 1001, '0', pressDigitKey},
    {E::Click, 1004, '1', pressDigitKey},
    {E::Click, 1005, '2', pressDigitKey},
    {E::Click, 1006, '3', pressDigitKey},
    {E::Click, 1007, '4', pressDigitKey},
    {E::Click, 1009, '5', pressDigitKey},
    {E::Click, 1008, '6', pressDigitKey},
    {E::Click, 1010, '7', pressDigitKey},
    {E::Click, 1011, '8', pressDigitKey},
    {E::Click, 1012, '9', pressDigitKey},
    {E::Click, 1020, 'A', pressDigitKey},
    {E::Click, 1021, 'B', pressDigitKey},
    {E::Click, 1022, 'C', pressDigitKey},
    {E::Click, 1023, 'D', pressDigitKey},
    {E::Click, 1024, 'E', pressDigitKey},
    {E::Click, 1025, 'F', pressDigitKey},
    {E::Click, 1029, '.', pressDigitKey},
    {E::Click, 1003, SignKey, pressDigitKey},
    {E::Click, 1031, 0, pressExponent},
    {E::Click, 1035, 0, pressEConstant},
    {E::Click, 1032, 0, pressPi},

    // '=' and the operator keys, each with the code of its row in the operator table.
    {E::Click, 1000, '=', pressOperatorKey},
    {E::Click, 1013, '+', pressOperatorKey},
    {E::Click, 1014, '-', pressOperatorKey},
    {E::Click, 1015, 'x', pressOperatorKey},
    {E::Click, 1016, '/', pressOperatorKey},
    {E::Click, 1017, '%', pressOperatorKey},
    {E::Click, 1018, 'V', pressOperatorKey},
    {E::Click, 1026, '&', pressOperatorKey},
    {E::Click, 1030, 'W', pressOperatorKey},
    {E::Click, 1033, 'X', pressOperatorKey},
    {E::Click, 1034, '^', pressOperatorKey},
    {E::Click, 1037, '|', pressOperatorKey},
    {E::Click, 1038, 'c', pressOperatorKey},
    {E::Click, 1039, 's', pressOperatorKey},
    {E::Click, 1040, 'L', pressOperatorKey},
    {E::Click, 1043, 't', pressOperatorKey},
    {E::Click, 1044, ArcCosCode, pressOperatorKey},
    {E::Click, 1045, ArcSinCode, pressOperatorKey},
    {E::Click, 1047, 'I', pressOperatorKey},
    {E::Click, 1049, 'T', pressOperatorKey},
    {E::Click, 1056, '@', pressOperatorKey},
    {E::Click, 1062, 'l', pressOperatorKey},
    {E::Click, 1067, ArcTanCode, pressOperatorKey},
    {E::Click, 1069, 'p', pressOperatorKey},
    {E::Click, 1070, 'i', pressOperatorKey},
    {E::Click, 1072, 'd', pressOperatorKey},
    {E::Click, 1073, 'a', pressOperatorKey},
    {E::Click, 1074, '!', pressOperatorKey},

    // Parentheses.
    {E::Click, 1050, 0, pressOpenParenthesis},
    {E::Click, 1051, 0, pressCloseParenthesis},

    // Editing keys.
    {E::Click, 1002, 0, run<clearAll>},
    {E::Click, 1054, 0, run<clearEntry>},
    {E::Click, 1036, 0, run<backspace>},
    {E::Click, 1048, 0, run<changeSign>},

    // Memory keys.
    {E::Click, 1041, 0, run<memoryAdd>},
    {E::Click, 1068, 0, run<memorySubtract>},
    {E::Click, 1042, 0, run<memoryRecall>},

    // Keyboard mode: the Enter key arrives as a click of the hidden default button.
    {E::Click, DefaultButton, 0, run<onEnterKey>},
    {E::FocusGained, ExpressionField, 0, run<onExpressionFocus>},
    {E::TextChanged, ExpressionField, 0, run<onExpressionTyped>},
    {E::FocusLost, ExpressionField, 0, run<onExpressionFocusLost>},

    // Selectors. Typing into the mode and angle lists changes nothing until an item is picked.
    {E::SelectionChanged, 1027, 0, runWithText<selectMode>},
    {E::SelectionChanged, 1052, 0, runWithText<onBaseSelected>},
    {E::TextChanged, 1052, 0, runWithText<onBaseTyped>},
    {E::FocusGained, 1052, 0, run<onBaseFocus>},
    {E::SelectionChanged, 1059, 0, runWithText<onDecimalsSelected>},
    {E::TextChanged, 1059, 0, runWithText<onDecimalsTyped>},
    {E::FocusGained, 1059, 0, run<onDecimalsFocus>},
    {E::SelectionChanged, 1065, 0, runWithText<onAngleSelected>},
    {E::SelectionChanged, 1055, 0, runWithText<selectRate>},
    {E::TextChanged, 1055, 0, runWithText<typeRate>},
    {E::FocusGained, 1055, 0, run<promptRate>},

    // Conversion.
    {E::SelectionChanged, 1063, 0, runWithText<selectLeftUnit>},
    {E::SelectionChanged, 1064, 0, runWithText<selectRightUnit>},
    {E::Click, 1057, 0, run<convertLeftToRight>},
    {E::Click, 1058, 0, run<convertRightToLeft>},

    // Help: "Aide" and the labels of the result field and the selectors.
    {E::Click, HelpButton, 0, openHelpPage},
    {E::Click, 1078, 0, openHelpPage},
    {E::Click, ModeLabel, 0, openHelpPage},
    {E::Click, 1060, 0, openHelpPage},
    {E::Click, 1053, 0, openHelpPage},
    {E::Click, 1077, 0, openHelpPage},
};

}  // namespace

std::span<const EventRow> eventTable() {
    return Rows;
}

const EventRow* findEventRow(EventKind kind, int control) {
    for (const EventRow& row : Rows) {
        if (row.kind == kind && (row.control == control || row.control == AnyControl)) return &row;
    }
    return nullptr;
}

bool raiseEvent(EngineState& state, const Event& event) {
    const EventRow* row = findEventRow(event.kind, event.control);
    if (row == nullptr) return false;
    row->operation(state, row->key, event);
    return true;
}

}  // namespace abaquin
