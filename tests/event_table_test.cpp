/*
 * Checks the table that turns window events into engine keys, first as data and then at work. The
 * data tests compare its rows with the controls, with the captions of the digit keys and with the
 * operator table. The others send events and system commands through the model of a headless
 * window and look at what the window did. A row is found by event kind and control together, so
 * that pair has to be unique.
 */
#include "ui/event_table.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "numbers/operators.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

TEST(EventTable, EveryRowNamesAControlThatCanRaiseItOnce) {
    std::set<std::pair<EventKind, int>> seen;
    for (const EventRow& row : eventTable()) {
        // Inserting a pair that is already there reports false, which is how a second row for the
        // same event and control is caught.
        EXPECT_TRUE(seen.insert({row.kind, row.control}).second) << row.control;
        // Such a row stands for whatever control raised the event, so there is no control to look
        // up.
        if (row.control == AnyControl) continue;
        const Control* control = findControl(row.control);
        ASSERT_NE(control, nullptr) << row.control;
        if (row.kind == EventKind::Click) {
            // Buttons and picture keys can be clicked by their kind. Other controls raise a click
            // only if they report it, and a row for one that does not could not be reached.
            const bool button =
                control->kind == ControlKind::Button || control->kind == ControlKind::PictureKey;
            EXPECT_TRUE(button || control->reportsClicks) << row.control;
        }
    }
}

// The digit keys are not numbered in caption order (SixKey comes before FiveKey): each must
// enter the digit its key shows.
TEST(EventTable, DigitKeysEnterTheDigitOnTheirCaption) {
    int digitRows = 0;
    for (const EventRow& row : eventTable()) {
        // The sign and point keys are checked separately below, since what they enter is not a
        // hexadecimal digit.
        if (row.kind != EventKind::Click || row.control == MinusSignKey || row.control == PointKey)
            continue;
        const std::string& caption = findControl(row.control)->caption;
        if (caption.size() != 1 || !contains(HexDigits, caption[0])) continue;
        ++digitRows;
        EXPECT_EQ(row.key, caption[0]) << row.control;
    }
    // The count guards the filter above: if captions changed and no row matched, the loop would
    // pass without checking anything.
    EXPECT_EQ(digitRows, 16);
    EXPECT_EQ(findEventRow(EventKind::Click, MinusSignKey)->key, SignKey);
    EXPECT_EQ(findEventRow(EventKind::Click, PointKey)->key, '.');
}

// A code that is in no row of the operator table would silently act as '='.
TEST(EventTable, OperatorKeysCarryCodesOfTheOperatorTable) {
    const int operatorKeys[] = {EqualsKey,     PlusKey,
                                MinusKey,      TimesKey,
                                DivideKey,     PercentKey,
                                SquareRootKey, PercentLessKey,
                                CubeRootKey,   ExpKey,
                                PowerKey,      PercentPlusKey,
                                CosKey,        SinKey,
                                LogKey,        TanKey,
                                ArcCosKey,     ArcSinKey,
                                ReciprocalKey, TaxKey,
                                SquareKey,     LnKey,
                                ArcTanKey,     PaymentKey,
                                InvestmentKey, IntegerDivisionKey,
                                AnnuityKey,    FactorialKey};
    std::set<char> codes;
    for (int control : operatorKeys) {
        const EventRow* row = findEventRow(EventKind::Click, control);
        ASSERT_NE(row, nullptr) << control;
        EXPECT_TRUE(isOperatorCode(row->key)) << control;
        codes.insert(row->key);
    }
    EXPECT_EQ(codes.size(), std::size(operatorKeys));  // no two keys share a code
}

TEST(EventTable, WindowEventsMatchAnyControlAndUnlistedEventsDoNothing) {
    EXPECT_NE(findEventRow(EventKind::ExitRequest, WindowControl), nullptr);
    EXPECT_NE(findEventRow(EventKind::Click, TwoKey), nullptr);
    EXPECT_EQ(findEventRow(EventKind::Click, 9999), nullptr);
    EXPECT_EQ(findEventRow(EventKind::TextChanged, ModeSelector), nullptr);

    HeadlessCalculator calculator;
    WindowModel& window = calculator.window().model();
    // The return value tells whether a row was found, so an unknown control is ignored and not
    // treated as an error.
    EXPECT_FALSE(raiseEvent(calculator.state(), window, Event{EventKind::Click, 9999, {}}));
    EXPECT_TRUE(raiseEvent(calculator.state(), window, Event{EventKind::Click, ExitButton, {}}));
    // The exit button does not close the window at once: it leaves a question open for the user.
    EXPECT_TRUE(calculator.window().question().has_value());
}

TEST(EventTable, OnlyTheAboutCommandOfTheWindowMenuOpensTheAboutBox) {
    const struct {
        // On Windows the low four bits of a system command are used by the system itself, so
        // AboutCommand with 0x5 added has to open the box as well.
        int command;
        int opened;
    } cases[] = {{AboutCommand, 1}, {AboutCommand | 0x5, 1}, {0xF060, 0}, {32, 0}, {0, 0}};
    for (const auto& c : cases) {
        HeadlessCalculator calculator;
        calculator.window().model().systemCommand(c.command);
        EXPECT_EQ(calculator.window().aboutBoxesOpened(), c.opened) << c.command;
    }
}

}  // namespace
}  // namespace abaquin
