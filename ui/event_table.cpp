/*
 * Binds pairs of event kind and control number to functions, and dispatches each incoming event
 * through that table. All the handlers share one signature, so a row can hold a plain function
 * pointer; most are thin adapters that pass on just the arguments their operation takes.
 * raiseEvent looks up the row, then calls its handler with the row's key and the event itself. No
 * state is kept here between events: everything lives in the engine state and window passed in.
 */
#include "ui/event_table.h"

#include "ops/conversion.h"
#include "ops/editing.h"
#include "ops/keyboard_mode.h"
#include "ops/memory.h"
#include "ops/mode_selector.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"
#include "ops/rate_selector.h"
#include "ops/selectors.h"
#include "ui/context_help.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace abaquin {
namespace {

using E = EventKind;

// The character comes from the table row and not from the event, so one handler serves all the
// digit keys. A click on SixKey finds the row with '6' and ends in enterDigit(state, '6', true).
// The point and the minus sign come this way too, as parts of a number.
void pressDigitKey(EngineState& state, WindowRequests&, char key, const Event&) {
    enterDigit(state, key, true);
}

// Here the key is an operator code, which can differ from the caption, and its case matters: 'x'
// is sent by TimesKey but 'X' by ExpKey, and 'l' by LnKey but 'L' by LogKey.
void pressOperatorKey(EngineState& state, WindowRequests&, char key, const Event&) {
    enterOperator(state, key, true);
}

void pressExponent(EngineState& state, WindowRequests&, char, const Event&) {
    pressExponentKey(state);
}

void pressEConstant(EngineState& state, WindowRequests&, char, const Event&) {
    pressEConstantKey(state);
}

void pressPi(EngineState& state, WindowRequests&, char, const Event&) {
    pressPiKey(state);
}

// The parenthesis operations leave the showing to their caller, so that keyboard mode can
// replay a whole line before the field is rewritten.
void pressOpenParenthesis(EngineState& state, WindowRequests&, char, const Event&) {
    // The expression must change before it is shown; in the opposite order the field would still
    // show it without the parenthesis.
    openParenthesis(state);
    showExpression(state);
}

void pressCloseParenthesis(EngineState& state, WindowRequests&, char, const Event&) {
    closeParenthesis(state);
    showExpression(state);
}

// Serves both the ExitRequest event and a click on the exit button, so the two ways of leaving
// cannot drift apart.
void requestExit(EngineState& state, WindowRequests& window, char, const Event&) {
    onCancel(state, window);
}

// The one handler that reads the command number. Its row accepts any control, so the control says
// nothing about which menu item was picked.
void runSystemCommand(EngineState&, WindowRequests& window, char, const Event& event) {
    OnSysCommand(window, event.command);
}

// The row matches any control, so the one concerned has to be read from the event. The same holds
// for the context menu below.
void requestHelp(EngineState&, WindowRequests& window, char, const Event& event) {
    onHelpInfo(window, event.control);
}

void requestContextMenu(EngineState&, WindowRequests& window, char, const Event& event) {
    onContextMenu(window, event.control);
}

// One handler covers the help button and the five clickable labels; the clicked control's number,
// passed on, is what tells them apart.
void openHelpPage(EngineState&, WindowRequests& window, char, const Event& event) {
    showHelpOf(window, event.control);
}

// The operations that go on from the expression field as the window had it.
void typeIntoExpression(EngineState& state, WindowRequests&, char, const Event& event) {
    onExpressionTyped(state, event.text);
}

// A click normally brings no text, but the default button's click carries the last line of the
// expression field, which is what this passes on.
void pressEnter(EngineState& state, WindowRequests&, char, const Event& event) {
    onEnterKey(state, event.text);
}

// The engine cannot look at the field itself, so the flag has to travel with the event. A front
// end that left it at its default of false would report an empty field.
void pressClearEntry(EngineState& state, WindowRequests&, char, const Event& event) {
    clearEntry(state, event.expressionFieldHoldsText);
}

// Picking a base and typing one have separate handlers because they lead to different operations,
// although both pass the same two facts from the event.
void selectBase(EngineState& state, WindowRequests&, char, const Event& event) {
    onBaseSelected(state, event.text, event.expressionFieldHoldsText);
}

void typeBase(EngineState& state, WindowRequests&, char, const Event& event) {
    onBaseTyped(state, event.text, event.expressionFieldHoldsText);
}

// Operations that take only the state.
template <void (*operation)(EngineState&)>
void run(EngineState& state, WindowRequests&, char, const Event&) {
    // The operation is a template argument, so each use, such as run<clearAll>, is a distinct
    // function that already has the table's signature. An operation with other parameters is
    // rejected at compile time.
    operation(state);
}

// Operations that take the selected item or the whole edit text of the event.
template <void (*operation)(EngineState&, const std::string&)>
void runWithText(EngineState& state, WindowRequests&, char, const Event& event) {
    // The text is handed over unchecked. For SelectionChanged it is the picked item, for
    // TextChanged the whole edit text, which may be half typed or empty.
    operation(state, event.text);
}

// Searched from the top, and the first match wins. A second row for the same kind and control
// would never run, nor would a specific row placed after an AnyControl row of its kind. Leaving a
// pair out is how an event is ignored: there is no TextChanged row for ModeSelector, for example.
constexpr EventRow Rows[] = {
    // The window.
    {E::ExitRequest, AnyControl, 0, requestExit},
    {E::SystemCommand, AnyControl, 0, runSystemCommand},
    // F1 and the context menu: the help requests.
    {E::Help, AnyControl, 0, requestHelp},
    {E::ContextMenu, AnyControl, 0, requestContextMenu},

    {E::Click, ExitButton, 0, requestExit},

    // Number entry. Control 1008 is "6" and 1009 is "5".
    {E::Click, ZeroKey, '0', pressDigitKey},
    {E::Click, OneKey, '1', pressDigitKey},
    {E::Click, TwoKey, '2', pressDigitKey},
    {E::Click, ThreeKey, '3', pressDigitKey},
    {E::Click, FourKey, '4', pressDigitKey},
    {E::Click, FiveKey, '5', pressDigitKey},
    {E::Click, SixKey, '6', pressDigitKey},
    {E::Click, SevenKey, '7', pressDigitKey},
    {E::Click, EightKey, '8', pressDigitKey},
    {E::Click, NineKey, '9', pressDigitKey},
    {E::Click, DigitAKey, 'A', pressDigitKey},
    {E::Click, DigitBKey, 'B', pressDigitKey},
    {E::Click, DigitCKey, 'C', pressDigitKey},
    {E::Click, DigitDKey, 'D', pressDigitKey},
    {E::Click, DigitEKey, 'E', pressDigitKey},
    {E::Click, DigitFKey, 'F', pressDigitKey},
    {E::Click, PointKey, '.', pressDigitKey},
    {E::Click, MinusSignKey, SignKey, pressDigitKey},
    {E::Click, ExponentKey, 0, pressExponent},
    {E::Click, EConstantKey, 0, pressEConstant},
    {E::Click, PiKey, 0, pressPi},

    // '=' and the operator keys, each with the code of its row in the operator table.
    {E::Click, EqualsKey, '=', pressOperatorKey},
    {E::Click, PlusKey, '+', pressOperatorKey},
    {E::Click, MinusKey, '-', pressOperatorKey},
    {E::Click, TimesKey, 'x', pressOperatorKey},
    {E::Click, DivideKey, '/', pressOperatorKey},
    {E::Click, PercentKey, '%', pressOperatorKey},
    {E::Click, SquareRootKey, 'V', pressOperatorKey},
    {E::Click, PercentLessKey, '&', pressOperatorKey},
    {E::Click, CubeRootKey, 'W', pressOperatorKey},
    {E::Click, ExpKey, 'X', pressOperatorKey},
    {E::Click, PowerKey, '^', pressOperatorKey},
    {E::Click, PercentPlusKey, '|', pressOperatorKey},
    {E::Click, CosKey, 'c', pressOperatorKey},
    {E::Click, SinKey, 's', pressOperatorKey},
    {E::Click, LogKey, 'L', pressOperatorKey},
    {E::Click, TanKey, 't', pressOperatorKey},
    {E::Click, ArcCosKey, ArcCosCode, pressOperatorKey},
    {E::Click, ArcSinKey, ArcSinCode, pressOperatorKey},
    {E::Click, ReciprocalKey, 'I', pressOperatorKey},
    {E::Click, TaxKey, 'T', pressOperatorKey},
    {E::Click, SquareKey, '@', pressOperatorKey},
    {E::Click, LnKey, 'l', pressOperatorKey},
    {E::Click, ArcTanKey, ArcTanCode, pressOperatorKey},
    {E::Click, PaymentKey, 'p', pressOperatorKey},
    {E::Click, InvestmentKey, 'i', pressOperatorKey},
    {E::Click, IntegerDivisionKey, 'd', pressOperatorKey},
    {E::Click, AnnuityKey, 'a', pressOperatorKey},
    {E::Click, FactorialKey, '!', pressOperatorKey},

    // Parentheses.
    {E::Click, OpenParenthesisKey, 0, pressOpenParenthesis},
    {E::Click, CloseParenthesisKey, 0, pressCloseParenthesis},

    // Editing keys.
    {E::Click, ClearAllKey, 0, run<clearAll>},
    {E::Click, ClearEntryKey, 0, pressClearEntry},
    {E::Click, BackspaceKey, 0, run<backspace>},
    {E::Click, ChangeSignKey, 0, run<changeSign>},

    // Memory keys.
    {E::Click, MemoryAddKey, 0, run<memoryAdd>},
    {E::Click, MemorySubtractKey, 0, run<memorySubtract>},
    {E::Click, MemoryRecallKey, 0, run<memoryRecall>},

    // Keyboard mode: the Enter key arrives as a click of the hidden default button.
    {E::Click, DefaultButton, 0, pressEnter},
    {E::FocusGained, ExpressionField, 0, run<onExpressionFocus>},
    {E::TextChanged, ExpressionField, 0, typeIntoExpression},
    {E::FocusLost, ExpressionField, 0, run<onExpressionFocusLost>},

    // Selectors. The mode, angle and unit lists take no typed text: only a picked item counts.
    {E::SelectionChanged, ModeSelector, 0, runWithText<selectMode>},
    {E::SelectionChanged, BaseSelector, 0, selectBase},
    {E::TextChanged, BaseSelector, 0, typeBase},
    {E::FocusGained, BaseSelector, 0, run<onBaseFocus>},
    {E::SelectionChanged, DecimalsSelector, 0, runWithText<onDecimalsSelected>},
    {E::TextChanged, DecimalsSelector, 0, runWithText<onDecimalsTyped>},
    {E::FocusGained, DecimalsSelector, 0, run<onDecimalsFocus>},
    {E::SelectionChanged, AngleSelector, 0, runWithText<onAngleSelected>},
    {E::SelectionChanged, RateSelector, 0, runWithText<selectRate>},
    {E::TextChanged, RateSelector, 0, runWithText<typeRate>},
    {E::FocusGained, RateSelector, 0, run<promptRate>},

    // Conversion.
    {E::SelectionChanged, LeftUnitList, 0, runWithText<selectLeftUnit>},
    {E::SelectionChanged, RightUnitList, 0, runWithText<selectRightUnit>},
    {E::Click, ConvertLeftToRightKey, 0, run<convertLeftToRight>},
    {E::Click, ConvertRightToLeftKey, 0, run<convertRightToLeft>},

    // Help: "Aide" and the labels of the result field and the selectors.
    {E::Click, HelpButton, 0, openHelpPage},
    {E::Click, ResultLabel, 0, openHelpPage},
    {E::Click, ModeLabel, 0, openHelpPage},
    {E::Click, DecimalsLabel, 0, openHelpPage},
    {E::Click, BaseLabel, 0, openHelpPage},
    {E::Click, AngleLabel, 0, openHelpPage},
};

}  // namespace

// The span views the constant array without copying it, and stays valid for the whole run.
std::span<const EventRow> eventTable() {
    return Rows;
}

const EventRow* findEventRow(EventKind kind, int control) {
    for (const EventRow& row : Rows) {
        // The kind must match even for AnyControl rows. Help on TaxKey passes over that key's
        // Click row and matches the Help row; a Click on MemoryField matches nothing.
        if (row.kind == kind && (row.control == control || row.control == AnyControl)) return &row;
    }
    return nullptr;
}

bool raiseEvent(EngineState& state, WindowRequests& window, const Event& event) {
    const EventRow* row = findEventRow(event.kind, event.control);
    // Returns before anything is called, so neither the state nor the window has been touched.
    if (row == nullptr) return false;
    row->operation(state, window, row->key, event);
    // Handlers return nothing, so true means that a row was found and run, not that the operation
    // changed anything.
    return true;
}

}  // namespace abaquin
