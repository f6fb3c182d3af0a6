#include "ui/script/headless_calculator.h"

#include <gtest/gtest.h>

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/controls.h"

namespace abaquin {
namespace {

// An event as the tests compare it: its kind, its control's number and its text, if any.
std::string event(std::string_view kind, int control, std::string_view text = {}) {
    std::string described(kind);
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), control);
    described += ' ';
    described.append(digits, written.ptr);
    if (!text.empty()) described.append(" ").append(text);
    return described;
}

std::string describe(const Event& raised) {
    const char* kinds[] = {"Click",     "FocusGained", "FocusLost", "TextChanged",
                           "Selection", "Exit",        "Help",      "ContextMenu"};
    return event(kinds[static_cast<int>(raised.kind)], raised.control, raised.text);
}

// A calculator whose window model reports every event it raises, in order.
class HeadlessWindowTest : public testing::Test, public WindowObserver {
  protected:
    HeadlessWindowTest() { model().addObserver(*this); }
    ~HeadlessWindowTest() override { model().removeObserver(*this); }
    void eventRaised(const Event& event) override { events.push_back(describe(event)); }
    HeadlessWindow& window() { return calculator.window(); }
    WindowModel& model() { return calculator.window().model(); }
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    HeadlessCalculator calculator;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The expression field reports losing the focus before the clicked key's command runs, which
// keyboard mode relies on.
TEST_F(HeadlessWindowTest, ClickMovesTheFocusBeforeTheCommand) {
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", ExitButton), event("FocusGained", ExpressionField)}));
    ASSERT_EQ(window().click(TwoKey), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("FocusLost", ExpressionField),
                                    event("FocusGained", TwoKey), event("Click", TwoKey)}));
    ASSERT_EQ(window().click(TwoKey), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("Click", TwoKey)}));
    EXPECT_EQ(window().focusedControl(), TwoKey);
}

TEST_F(HeadlessWindowTest, LabelsThatReportClicksLeaveTheFocus) {
    ASSERT_EQ(window().click(ResultLabel), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("Click", ResultLabel)}));
    EXPECT_EQ(window().focusedControl(), ExitButton);
}

// Enter calculates wherever the focus is, on a push button too; the click of the default button
// carries the expression field's last line.
TEST_F(HeadlessWindowTest, EnterGoesToTheDefaultButtonWhateverHasTheFocus) {
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);  // Exit has the focus
    EXPECT_EQ(takeEvents().front().rfind(event("Click", DefaultButton), 0), 0u);
    EXPECT_EQ(window().question(), std::nullopt);

    // After 1, + and 2 on the keypad, with "2" focused: 3, not a second 2.
    for (int key : {OneKey, PlusKey, TwoKey})
        ASSERT_EQ(window().click(key), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(takeEvents().front().rfind(event("Click", DefaultButton), 0), 0u);
    EXPECT_EQ(window().field(ResultField).text, "3.00");

    ASSERT_EQ(window().focus(BackspaceKey), std::nullopt);  // a picture key is a push button too
    takeEvents();
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(takeEvents().front().rfind(event("Click", DefaultButton), 0), 0u);
    EXPECT_EQ(window().focusedControl(), ExpressionField);
}

// Typing needs no click into the field first: a character typed on a key goes on in the field,
// as if the field had been clicked, and Backspace on a key is the backspace key.
TEST_F(HeadlessWindowTest, TypingOnAKeyGoesOnInTheExpressionField) {
    ASSERT_EQ(window().click(TwoKey), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().type("\b"), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("Click", BackspaceKey)}));
    EXPECT_EQ(window().focusedControl(), TwoKey);
    EXPECT_EQ(window().field(ExpressionField).text, "");

    ASSERT_EQ(window().type("7+1"), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", TwoKey), event("FocusGained", ExpressionField),
                      event("TextChanged", ExpressionField, "7"),
                      event("TextChanged", ExpressionField, "7+"),
                      event("TextChanged", ExpressionField, "7+1")}));
    EXPECT_EQ(window().focusedControl(), ExpressionField);
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(window().field(ResultField).text, "8.00");
}

// A paste goes where typing goes: from a key into the expression field, as one change.
TEST_F(HeadlessWindowTest, APasteOnAKeyGoesOnInTheExpressionField) {
    ASSERT_EQ(window().focus(EqualsKey), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().paste("2+3="), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", EqualsKey), event("FocusGained", ExpressionField),
                      event("TextChanged", ExpressionField, "2+3=")}));
    EXPECT_EQ(window().focusedControl(), ExpressionField);
    EXPECT_EQ(window().field(ResultField).text, "5.00");
}

// The mode, angle and unit lists are only chosen from: what is typed there goes on in the
// expression field as from a key, and the list keeps its item.
TEST_F(HeadlessWindowTest, TypingOnAListOnlyChosenFromGoesOnInTheExpressionField) {
    const std::pair<int, const char*> picked[] = {{ModeSelector, "SCIENCE"},
                                                  {AngleSelector, "RAD"},
                                                  {LeftUnitList, "m"},
                                                  {RightUnitList, "km"}};
    for (const auto& [list, item] : picked) {
        SCOPED_TRACE(item);
        ASSERT_EQ(window().click(ClearAllKey), std::nullopt);
        ASSERT_EQ(window().select(list, item), std::nullopt);
        takeEvents();
        ASSERT_EQ(window().type("1"), std::nullopt);
        EXPECT_EQ(takeEvents(),
                  (Events{event("FocusLost", list), event("FocusGained", ExpressionField),
                          event("TextChanged", ExpressionField, "1")}));
        EXPECT_EQ(window().field(list).text, item);
        EXPECT_EQ(window().field(ExpressionField).text, "1");
    }
}

// Enter in the rate list ends a typed rate as its '%' does, and calculates nothing.
TEST_F(HeadlessWindowTest, EnterInTheRateListEndsTheTypedRate) {
    model().setSelectorText(RateSelector, "8.25");
    ASSERT_EQ(window().focus(RateSelector), std::nullopt);
    ASSERT_EQ(window().type("20"), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("TextChanged", RateSelector, "20%")}));
    EXPECT_EQ(window().field(RateSelector).text, "20%");
    EXPECT_EQ(calculator.state().settings.taxRate, 20);
    // Closed already, the rate needs nothing more.
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(window().focusedControl(), RateSelector);
    EXPECT_EQ(window().field(ExpressionField).text, "");
}

// Escape asks the question; Enter then answers its default, "Non", and the record stays.
TEST_F(HeadlessWindowTest, EscapeThenEnterLeavesTheCalculatorOpen) {
    ASSERT_EQ(window().click(TwoKey), std::nullopt);
    ASSERT_EQ(window().pressKey(Key::Escape), std::nullopt);
    ASSERT_NE(window().question(), std::nullopt);
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(window().question(), std::nullopt);
    EXPECT_FALSE(window().closed());
    EXPECT_EQ(window().field(ExpressionField).text, "2");
}

TEST_F(HeadlessWindowTest, WindowKeysAndRightClicks) {
    ASSERT_EQ(window().focus(BaseSelector), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().pressKey(Key::F1), std::nullopt);
    ASSERT_EQ(window().rightClick(WindowControl), std::nullopt);
    ASSERT_EQ(window().rightClick(RightUnitList), std::nullopt);
    ASSERT_EQ(window().pressKey(Key::Escape), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("Help", BaseSelector), event("ContextMenu", WindowControl),
                      event("ContextMenu", RightUnitList), event("Exit", WindowControl)}));
    EXPECT_EQ(window().question(), std::optional<std::string>("Etes-vous sur de vouloir quitter?"));
}

TEST_F(HeadlessWindowTest, TypingRaisesOneChangePerCharacterWithTheWholeText) {
    model().setSelectorText(RateSelector, "8.25");
    ASSERT_EQ(window().focus(RateSelector), std::nullopt);
    takeEvents();
    // Tabbing in selected the whole text, so the first character replaces it.
    ASSERT_EQ(window().type("12%"), std::nullopt);
    ASSERT_EQ(window().type("\b\b"), std::nullopt);
    EXPECT_EQ(
        takeEvents(),
        (Events{event("TextChanged", RateSelector, "1"), event("TextChanged", RateSelector, "12"),
                event("TextChanged", RateSelector, "12%"), event("TextChanged", RateSelector, "12"),
                event("TextChanged", RateSelector, "1")}));
    EXPECT_EQ(window().field(RateSelector).text, "1");
}

TEST_F(HeadlessWindowTest, BackspaceThatChangesNothingRaisesNothing) {
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().type("\b"), std::nullopt);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(HeadlessWindowTest, BackspaceRemovesALineBreakWhole) {
    model().writeExpressionField("1 = 1.00>\r\n");
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    ASSERT_EQ(window().type("\b"), std::nullopt);
    EXPECT_EQ(window().field(ExpressionField).text, "1 = 1.00>");
}

TEST_F(HeadlessWindowTest, TextWrittenByTheProgramRaisesNoEvent) {
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    takeEvents();
    model().setExpressionField("1 + 2");
    model().writeExpressionField("1 + 2\r\n3");
    model().setSelectorText(BaseSelector, "16");
    model().caretToEnd();
    model().focusExpressionField();  // already focused: nothing to report
    EXPECT_TRUE(takeEvents().empty());
    // What the program wrote is the line Enter goes on from.
    ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    EXPECT_EQ(takeEvents().front(), event("Click", DefaultButton, "3"));
}

// The engine never reads the field: each change carries the field's last line, however long the
// record before it, from the byte before the line's last mark on, which is what the keyboard
// operations read of it.
TEST_F(HeadlessWindowTest, AChangeOfTheExpressionFieldCarriesItsLastLine) {
    model().writeExpressionField("1 + 2 = 3.00>\r\n4");
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    takeEvents();
    ASSERT_EQ(window().type("5"), std::nullopt);
    ASSERT_EQ(window().type("\b\b\b"), std::nullopt);
    EXPECT_EQ(takeEvents(), (Events{event("TextChanged", ExpressionField, "45"),
                                    event("TextChanged", ExpressionField, "4"),
                                    event("TextChanged", ExpressionField),
                                    event("TextChanged", ExpressionField, "0>")}));
}

// A click into the expression field takes the focus as Tab does, and whichever way the focus
// came, the caret ends after the record, so typing continues its last line.
TEST_F(HeadlessWindowTest, AClickIntoTheExpressionFieldPutsTheCaretAtTheEnd) {
    ASSERT_EQ(window().click(ExpressionField), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", ExitButton), event("FocusGained", ExpressionField)}));
    model().writeExpressionField("12 = 12.00>\r\n1+");
    ASSERT_EQ(window().click(ExpressionField), std::nullopt);
    EXPECT_TRUE(takeEvents().empty());
    const HeadlessWindow::TextField& field = window().field(ExpressionField);
    EXPECT_EQ(field.caret, field.text.size());
    EXPECT_EQ(field.anchor, field.text.size());
}

TEST_F(HeadlessWindowTest, FocusingTheExpressionFieldFromElsewhereReportsIt) {
    model().focusExpressionField();
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", ExitButton), event("FocusGained", ExpressionField)}));
    EXPECT_EQ(window().focusedControl(), ExpressionField);
}

TEST_F(HeadlessWindowTest, TypingGoesToTheCaret) {
    model().setExpressionField("12");
    ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
    ASSERT_EQ(window().type("3"), std::nullopt);
    EXPECT_EQ(window().field(ExpressionField).text, "123");
}

TEST_F(HeadlessWindowTest, SelectingAnItemFocusesTheListThenReportsTheItem) {
    ASSERT_EQ(window().select(RateSelector, "15"), std::nullopt);
    EXPECT_EQ(takeEvents(),
              (Events{event("FocusLost", ExitButton), event("FocusGained", RateSelector),
                      event("Selection", RateSelector, "15")}));
    EXPECT_EQ(window().field(RateSelector).text, "15");
    EXPECT_EQ(window().field(RateSelector).selectedItem, 0);
}

TEST_F(HeadlessWindowTest, ImpossibleEventsAreRefusedAndRaiseNothing) {
    struct Case {
        const char* name;
        EventError (*act)(HeadlessWindow&);
    };
    const Case cases[] = {
        {"unknown control", [](HeadlessWindow& w) { return w.click(4242); }},
        {"click on an edit", [](HeadlessWindow& w) { return w.click(ResultField); }},
        {"click on a list", [](HeadlessWindow& w) { return w.click(AngleSelector); }},
        {"click on the hidden button", [](HeadlessWindow& w) { return w.click(DefaultButton); }},
        {"focus on a label", [](HeadlessWindow& w) { return w.focus(ModeLabel); }},
        {"focus on the window", [](HeadlessWindow& w) { return w.focus(WindowControl); }},
        {"a letter no field takes typed on a button",
         [](HeadlessWindow& w) { return w.type("z"); }},
        {"a blank typed on a button", [](HeadlessWindow& w) { return w.type(" "); }},
        {"a control character", [](HeadlessWindow& w) { return w.type("\t"); }},
        {"select on a button", [](HeadlessWindow& w) { return w.select(EqualsKey, "5"); }},
        {"an item the list lacks",
         [](HeadlessWindow& w) { return w.select(AngleSelector, "deg"); }},
        {"right click on nothing", [](HeadlessWindow& w) { return w.rightClick(3); }},
        {"answer without question", [](HeadlessWindow& w) { return w.answer(true); }},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.act(window()), std::nullopt) << c.name;
        EXPECT_TRUE(takeEvents().empty()) << c.name;
    }
    EXPECT_EQ(window().focusedControl(), ExitButton);
}

TEST_F(HeadlessWindowTest, TheQuestionIsModalAndYesClosesTheWindow) {
    ASSERT_EQ(window().click(ExitButton), std::nullopt);
    takeEvents();
    EXPECT_NE(window().click(TwoKey), std::nullopt);
    EXPECT_NE(window().pressKey(Key::F1), std::nullopt);
    EXPECT_NE(window().select(RateSelector, "15"), std::nullopt);
    EXPECT_TRUE(takeEvents().empty());
    ASSERT_EQ(window().answer(true), std::nullopt);
    EXPECT_TRUE(window().closed());
    EXPECT_EQ(window().question(), std::nullopt);
    EXPECT_NE(window().click(TwoKey), std::nullopt);
    EXPECT_NE(window().answer(true), std::nullopt);
}

}  // namespace
}  // namespace abaquin
