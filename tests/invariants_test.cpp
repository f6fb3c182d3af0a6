// The invariants that the event fuzzer and the random sessions check after every event: each
// one must hold for what the calculator really does, and must catch the state it forbids.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/engine_state.h"
#include "fuzz/invariants.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// Guards against checks that are too strict. These states look inconsistent but come from ordinary
// use, so a failure here points at the invariant or at a change in what the calculator does.
TEST(InvariantsTest, HoldAfterSessionsThatLeaveOddButValidStates) {
    struct Case {
        const char* name;
        // Works through the window only, so the state reached is one that a user can reach too.
        std::function<void(HeadlessWindow&)> session;
    };
    const Case cases[] = {
        {"fresh window", [](HeadlessWindow&) {}},
        // The fields keep the form they were written in until they are written again.
        {"memory and result written before a change of mode",  // 5 M+ + 3 =, then SCIENCE
         [](HeadlessWindow& w) {
             // Both fields are written with two decimals here, and the change of mode that follows
             // does not rewrite them. The check therefore has to judge a field by the form it was
             // written in, not by the current mode.
             for (int key : {FiveKey, MemoryAddKey, PlusKey, ThreeKey, EqualsKey})
                 w.click(key);
             w.select(ModeSelector, "SCIENCE");
         }},
        {"a value that rounds to zero keeps its sign",  // 0 - 0.001 =
         [](HeadlessWindow& w) {
             // The result -0.001 is written with two decimals as -0.00, which must count as a
             // valid text.
             for (int key :
                  {ZeroKey, MinusKey, ZeroKey, PointKey, ZeroKey, ZeroKey, OneKey, EqualsKey})
                 w.click(key);
         }},
        {"integer division shows its remainder",  // 7 div 2 =
         [](HeadlessWindow& w) {
             // 7 div 2 is 3 with remainder 1, so the result field holds more than a single
             // formatted number.
             for (int key : {SevenKey, IntegerDivisionKey, TwoKey, EqualsKey})
                 w.click(key);
         }},
    };
    for (const Case& c : cases) {
        HeadlessCalculator calculator;
        c.session(calculator.window());
        // An empty text means that every invariant holds; otherwise the text says what is broken,
        // and the failure prints it.
        EXPECT_EQ(checkInvariants(calculator), "") << c.name;
    }
}

TEST(InvariantsTest, CatchTheStatesTheyForbid) {
    struct Case {
        const char* name;
        // Writes into the state or the display model directly, passing by the code that would keep
        // related fields in step.
        std::function<void(HeadlessCalculator&)> corrupt;
        // A fragment that the report must contain. Some include numbers, such as 12 for
        // DivisionByZero, so renumbering an enumeration or rewording a report means changing these
        // rows as well.
        const char* reported;
    };
    const Case cases[] = {
        {"base without its digits", [](HeadlessCalculator& c) { c.state().settings.base = 16; },
         "validDigits"},
        {"base 16 in SCIENCE",
         [](HeadlessCalculator& c) {
             // The mode is selected properly and the valid digits are set to match base 16, so the
             // digits and the base agree and the clash between base and mode is left to be
             // reported.
             c.window().select(ModeSelector, "SCIENCE");
             c.state().settings.base = 16;
             c.state().settings.validDigits = "0123456789ABCDEF";
         },
         "base 16 in mode"},
        {"sine left in FINANCE",
         [](HeadlessCalculator& c) { c.state().settings.mode = Mode::Finance; }, "operatorCodes"},
        {"decimals beyond 9", [](HeadlessCalculator& c) { c.state().settings.decimals = 12; },
         "decimals 12"},
        {"error left pending",
         [](HeadlessCalculator& c) { c.state().errorCode = ErrorCode::DivisionByZero; },
         "errorCode 12"},
        {"operator waiting after '='",
         [](HeadlessCalculator& c) {
             // After '=' nothing may be left to apply, so the pair '=' and '+' contradicts itself
             // although each code is valid alone.
             c.state().calculation.currentToken.lastOp = '=';
             c.state().calculation.currentToken.pendingOp = '+';
         },
         "waits on"},
        {"code outside the table",
         [](HeadlessCalculator& c) {
             c.state().calculation.currentToken.lastOp = 'q';
             c.state().calculation.currentToken.pendingOp = 'q';
         },
         "outside the table"},
        {"one undo copy", [](HeadlessCalculator& c) { c.state().calculation.undoInner = Token{}; },
         "only one of the two undo copies"},
        {"sign key in the key history",
         [](HeadlessCalculator& c) {
             c.state().calculation.keyHistory = std::string("1") + SignKey;
         },
         "the key history holds"},
        {"group closed before it was opened",
         [](HeadlessCalculator& c) { c.state().calculation.keyHistory = ")("; }, "never opened"},
        {"group open without its level",
         [](HeadlessCalculator& c) { c.state().calculation.keyHistory = "(1"; }, "1 groups open"},
        {"remainder that is no whole number",
         [](HeadlessCalculator& c) { c.state().calculation.secondaryResult = 0.5; },
         "no remainder"},
        {"remainder not shown",
         [](HeadlessCalculator& c) { c.state().calculation.secondaryResult = 1; },
         "lacks the remainder"},
        {"result field that no form writes",
         [](HeadlessCalculator& c) { c.window().model().setResultField("1,2,3.00"); },
         "is no formatted value"},
        {"memory field behind the register", [](HeadlessCalculator& c) { c.state().memory = 5; },
         "is not the register"},
        {"keyboard entry without the focus",
         [](HeadlessCalculator& c) { c.state().inputState = InputState::Keyboard; },
         "inputState is Keyboard"},
    };
    for (const Case& c : cases) {
        // Each row damages its own new calculator, so one corruption cannot hide or cause the
        // report of another.
        HeadlessCalculator calculator;
        c.corrupt(calculator);
        // Searches for the fragment instead of comparing the whole report, because one damaged
        // field may break more than one rule.
        EXPECT_NE(checkInvariants(calculator).find(c.reported), std::string::npos)
            << c.name << ": " << checkInvariants(calculator);
    }
}

TEST(InvariantsTest, FormattedTextsAreRecognisedInTheirForm) {
    struct Case {
        const char* name;
        // Given in the order base, mode, decimals. The decimals matter to the fixed form: with 2
        // of them \"1.5\" is rejected.
        NumberForm form;
        const char* text;
        bool formatted;
    };
    // Accepted and rejected texts stand side by side to mark each rule: 1,234.57 groups by threes
    // and 12,34.00 does not; \" FF\" needs its leading blank; sixty seconds must have been carried
    // into a minute.
    const Case cases[] = {
        {"grouped fixed form", {10, Mode::Normal, 2}, "1,234.57", true},
        {"minus zero of a tiny negative", {10, Mode::Normal, 2}, "-0.00", true},
        {"wrong number of decimals", {10, Mode::Normal, 2}, "1.5", false},
        {"grouping out of place", {10, Mode::Normal, 2}, "12,34.00", false},
        {"positional notation chosen before rounding",
         {10, Mode::Science, 2},
         "1000000000000000",
         true},
        {"science keeps the point", {10, Mode::Science, 2}, "30", false},
        {"base form with its blank", {16, Mode::Normal, 0}, " FF", true},
        {"base form without its blank", {16, Mode::Normal, 0}, "FF", false},
        {"sexagesimal", {10, Mode::Sexagesimal, 2}, " 1h/\xB0 2mn 5s", true},
        {"sixty seconds", {10, Mode::Sexagesimal, 2}, " 60s", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFormattedIn(c.form, c.text), c.formatted) << c.name;
    }
}

}  // namespace
}  // namespace abaquin
