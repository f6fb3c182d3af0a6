// The window used from the keyboard and the clipboard, on real widgets under Qt's offscreen
// platform: key presses go to the widget that has the focus, clicks are mouse presses, and the
// clipboard is the application's own.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "tests/window/open_window.h"
#include "tests/window/primary_selection.h"
#include "ui/controls.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/widget_script.h"

namespace abaquin {
namespace {

class DesktopKeysTest : public OpenWindow {
  protected:
    void click(int control) {
        QWidget* widget = window.control(control);
        clickWidget(widget, widget->rect().center());
    }

    // A key pressed on the keyboard: it goes to whatever has the focus.
    void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }

    void typeKeys(const QString& text) {
        for (const QChar ch : text) {
            const int key = ch.unicode() < 0x7F ? ch.toUpper().unicode() : int{Qt::Key_unknown};
            press(key, QString(ch));
        }
    }

    // A double click as the platform delivers it to a widget: press, release, double click,
    // release; the pointer is let go at `letGoAt`, moving there first with the button down.
    static void doubleClick(QWidget* widget, QPoint at, QPoint letGoAt) {
        struct Step {
            QEvent::Type type;
            QPoint at;
            Qt::MouseButton button;
            Qt::MouseButtons held;
        };
        const Step steps[] = {
            {QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton},
            {QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton},
            {QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton},
            {QEvent::MouseMove, letGoAt, Qt::NoButton, Qt::LeftButton},
            {QEvent::MouseButtonRelease, letGoAt, Qt::LeftButton, Qt::NoButton},
        };
        for (const Step& step : steps) {
            if (step.type == QEvent::MouseMove && letGoAt == at) continue;
            QMouseEvent event(step.type, step.at, widget->mapToGlobal(step.at), step.button,
                              step.held, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
        // The pointer rests until a next click would make no triple click.
        QElapsedTimer rested;
        rested.start();
        while (rested.elapsed() <= QApplication::doubleClickInterval())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QString result() { return static_cast<QLineEdit*>(window.control(ResultField))->text(); }
    QComboBox* list(int selector) { return static_cast<QComboBox*>(window.control(selector)); }
    // What a one-line field or a list's field shows, Windows-1252.
    std::string shown(int control) {
        if (auto* field = qobject_cast<QLineEdit*>(window.control(control)))
            return fromQt(field->text());
        return fromQt(list(control)->currentText());
    }

    // Opens a list with a click on its arrow, as a user does.
    void openList(int selector) {
        QComboBox* combo = list(selector);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, combo);
        clickWidget(combo, arrow.center());
        ASSERT_TRUE(combo->view()->isVisible()) << selector;
    }

    // Opens the list and clicks `item` in it: the pointer moves onto the item, then presses.
    void pickWithMouse(int selector, const QString& item) {
        ASSERT_NO_FATAL_FAILURE(openList(selector));
        QAbstractItemView* view = list(selector)->view();
        const int row = list(selector)->findText(item, Qt::MatchExactly);
        ASSERT_GE(row, 0) << item.toStdString();
        QWidget* items = view->viewport();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        ASSERT_TRUE(items->rect().contains(at)) << item.toStdString() << " is in sight";
        for (const auto& [type, buttons] :
             {std::pair{QEvent::MouseMove, Qt::MouseButtons()},
              std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
              std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
            QMouseEvent event(type, QPointF(at), QPointF(items->mapToGlobal(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(items, &event);
            QApplication::processEvents();
        }
        ASSERT_FALSE(view->isVisible()) << "the click on " << item.toStdString() << " picked it";
    }

    // A key pressed while a list is open: the open list has the keyboard.
    void pressInOpenList(int key, const QString& text = {}) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }
    QPlainTextEdit* expressionField() {
        return static_cast<QPlainTextEdit*>(window.control(ExpressionField));
    }
    int qtFocus() { return window.controlOf(QApplication::focusWidget()).value_or(0); }

    // Right-clicks the control and picks the item of its context menu.
    void pickContextItem(int control, const QString& item) {
        QWidget* widget = window.control(control);
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == item) wanted = action;
        }
        ASSERT_NE(wanted, nullptr) << item.toStdString();
        wanted->trigger();
        menu->close();
        QApplication::processEvents();
    }
};

TEST_F(DesktopKeysTest, TypingOnAFocusedKeyGoesOnInTheExpressionField) {
    click(TwoKey);  // "2" has the focus now
    press(Qt::Key_Backspace);
    EXPECT_EQ(qtFocus(), TwoKey) << "Backspace on a key is the backspace key";
    EXPECT_EQ(window.expressionFieldText(), "");

    typeKeys(QStringLiteral("7+1"));
    EXPECT_EQ(qtFocus(), ExpressionField);
    EXPECT_EQ(window.expressionFieldText(), "7+1");
    EXPECT_EQ(expressionField()->textCursor().position(), 3);
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(result(), QStringLiteral("8.00"));
}

TEST_F(DesktopKeysTest, SpaceStillPressesTheFocusedKey) {
    click(TwoKey);
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(window.expressionFieldText(), "22");
    EXPECT_EQ(qtFocus(), TwoKey);
}

TEST_F(DesktopKeysTest, EnterCalculatesWhateverKeyHasTheFocus) {
    // At start the focus is on Exit: Enter does not ask to quit.
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window.question(), nullptr);

    for (int key : {OneKey, PlusKey, TwoKey})
        click(key);
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(result(), QStringLiteral("3.00"));
    EXPECT_EQ(window.state().calculation.currentToken.text, "") << "2 was not pressed again";
}

TEST_F(DesktopKeysTest, EscapeThenEnterLeavesTheCalculatorOpen) {
    click(TwoKey);
    press(Qt::Key_Escape, QStringLiteral("\x1b"));
    QMessageBox* question = window.question();
    ASSERT_NE(question, nullptr);
    QWidget* focused = question->focusWidget();
    ASSERT_NE(focused, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(focused, &enter);
    QApplication::processEvents();
    EXPECT_EQ(window.question(), nullptr);
    EXPECT_FALSE(window.closed());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.expressionFieldText(), "2");
}

TEST_F(DesktopKeysTest, KeypadKeysThenTypedKeysMakeOneCalculation) {
    for (int key : {OpenParenthesisKey, TwoKey, PlusKey})  // "(", "2", "+"
        click(key);
    click(ExpressionField);
    typeKeys(QStringLiteral("3)="));
    EXPECT_EQ(result(), QStringLiteral("5.00"));
    EXPECT_EQ(window.state().calculation.parenStack.count(), 0);
}

TEST_F(DesktopKeysTest, TheResultIsCopiedAsShownOrWithoutSeparators) {
    // 1234 x 1000 = 1,234,000.00
    for (int key : {OneKey, TwoKey, ThreeKey, FourKey, TimesKey, OneKey, ZeroKey, ZeroKey, ZeroKey,
                    EqualsKey})
        click(key);
    ASSERT_EQ(result(), QStringLiteral("1,234,000.00"));
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234,000.00"));

    pickContextItem(ResultField, QStringLiteral("Copier sans séparateurs"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1234000.00"));
    pickContextItem(ExpressionField, QStringLiteral("Copier"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234,000.00"));
}

// The primary selection holds what the field shows selected, though Qt selected a word first;
// a twitch of the pointer before the button is let go keeps the number.
TEST_F(DesktopKeysTest, ADoubleClickSelectsAWholeNumberForCopyAndThePrimarySelection) {
    for (int key : {OneKey, TwoKey, ThreeKey, FourKey, TimesKey, OneKey, ZeroKey, ZeroKey, ZeroKey,
                    EqualsKey})
        click(key);
    QPlainTextEdit* field = expressionField();
    const QString shown = field->toPlainText();
    const int comma = static_cast<int>(shown.indexOf(QStringLiteral(",000.00")));
    ASSERT_GT(comma, 0);
    QTextCursor inside(field->document());
    inside.setPosition(comma + 2);  // between two zeros after the first separator
    const QPoint at = field->cursorRect(inside).center();
    for (const QPoint letGoAt : {at, at + QPoint(1, 0)}) {
        clearPrimarySelection();
        field->moveCursor(QTextCursor::End);
        doubleClick(field->viewport(), at, letGoAt);
        EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("1,234,000.00"));
        expectPrimarySelection(QStringLiteral("1,234,000.00"));
    }
    press(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234,000.00"));
}

// Qt would select the piece between two separators, "701".
TEST_F(DesktopKeysTest, ADoubleClickInTheResultSelectsTheWholeNumberAndThePrimarySelection) {
    for (int key : {OneKey, TwoKey, ThreeKey, FourKey, FiveKey, SixKey, SevenKey, TimesKey,
                    ThreeKey, EqualsKey})
        click(key);
    auto* field = static_cast<QLineEdit*>(window.control(ResultField));
    const QString number = QStringLiteral("3,703,701.00");
    ASSERT_EQ(field->text(), number);
    for (const int character : {0, 9}) {  // the first "3", the "7" of "701"
        SCOPED_TRACE(character);
        clearPrimarySelection();
        field->setCursorPosition(character);
        // Just after the caret placed before the character.
        const QPoint at =
            field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        field->deselect();
        doubleClick(field, at, at);
        EXPECT_EQ(field->selectedText(), number);
        expectPrimarySelection(number);
        // A twitch of the pointer before the button is let go.
        field->deselect();
        doubleClick(field, at, at + QPoint(1, 0));
        EXPECT_EQ(field->selectedText(), number);
        expectPrimarySelection(number);
    }
}

// Clicking the arrow, as a user opens a list.
TEST_F(DesktopKeysTest, EveryListDropsDownAsWideAsItsWidestItem) {
    for (const int number : Selectors) {
        auto* list = static_cast<QComboBox*>(window.control(number));
        SCOPED_TRACE(list->accessibleName().toStdString());
        clickWidget(list, QPoint(list->width() - 3, list->height() / 2));
        const QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        int widest = 0;
        for (int item = 0; item < list->count(); ++item)
            widest = std::max(widest, view->fontMetrics().horizontalAdvance(list->itemText(item)));
        EXPECT_GE(view->viewport()->width(), widest);
        list->hidePopup();
        QApplication::processEvents();
    }
}

// Where the focus takes no typing, Ctrl+V and Shift+Insert paste into the expression field as a
// typed character goes there, and the pasted line calculates; a list that takes typing keeps
// its own paste.
TEST_F(DesktopKeysTest, PastingWhereTheFocusTakesNoTypingGoesIntoTheExpressionField) {
    struct Case {
        const char* name;
        int focused;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Ctrl+V on a key", ClearAllKey, Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert on a key", ClearAllKey, Qt::Key_Insert, Qt::ShiftModifier},
        {"Ctrl+V in the result", ResultField, Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert in the result", ResultField, Qt::Key_Insert, Qt::ShiftModifier},
        {"Ctrl+V in the Mode list", ModeSelector, Qt::Key_V, Qt::ControlModifier},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("2+3="));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(ClearAllKey);
        click(c.focused);
        ASSERT_EQ(qtFocus(), c.focused);
        press(c.key, {}, c.modifiers);
        EXPECT_EQ(qtFocus(), ExpressionField);
        EXPECT_EQ(result(), QStringLiteral("5.00"));
    }

    click(ClearAllKey);
    auto* rate = static_cast<QComboBox*>(window.control(RateSelector));
    click(RateSelector);
    rate->lineEdit()->selectAll();
    press(Qt::Key_V, {}, Qt::ControlModifier);
    EXPECT_EQ(qtFocus(), RateSelector);
    EXPECT_EQ(rate->lineEdit()->text(), QStringLiteral("2+3="));
    EXPECT_EQ(window.expressionFieldText(), "");
}

TEST_F(DesktopKeysTest, PiShowsAsPiAndTypedPiMeansPi) {
    click(PiKey);
    EXPECT_EQ(expressionField()->toPlainText(), QString(QChar(0x03C0)));
    EXPECT_EQ(window.expressionFieldText(), "\xB6");

    click(ClearAllKey);
    click(ExpressionField);
    typeKeys(QString(QChar(0x03C0)) + QStringLiteral("x2="));
    EXPECT_EQ(result(), QStringLiteral("6.28"));
    EXPECT_TRUE(expressionField()->toPlainText().startsWith(QChar(0x03C0)));
    EXPECT_FALSE(expressionField()->toPlainText().contains(QChar(0x00B6)));

    // Copying the record gives π too.
    expressionField()->selectAll();
    press(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QChar(0x03C0)));
}

// The mode, angle and unit lists are only chosen from: once an item is picked with the mouse,
// typing goes on in the expression field as from a key, and the list keeps showing what is in
// force.
TEST_F(DesktopKeysTest, TypingAfterAListIsPickedCalculatesAndTheListKeepsItsItem) {
    struct Case {
        const char* name;
        int selector;
        const char* item;
        const char* sine;  // of 30 typed as 30s=, in SCIENCE mode; degrees go through the unit
                           // table's factor
    };
    const Case cases[] = {
        {"mode", ModeSelector, "SCIENCE", "0.49999993453"},
        {"angle", AngleSelector, "RAD", "-0.988031624093"},
        {"unit", LeftUnitList, "lb", "-0.988031624093"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(pickWithMouse(c.selector, toQt(c.item)));
        ASSERT_EQ(qtFocus(), c.selector);
        const std::string before = window.expressionFieldText();
        typeKeys(QStringLiteral("30s="));
        EXPECT_EQ(qtFocus(), ExpressionField);
        EXPECT_EQ(shown(ResultField), c.sine);
        EXPECT_TRUE(window.expressionFieldText()
                        .substr(before.size())
                        .ends_with(std::string("sin{30} = ") + c.sine + ">"))
            << window.expressionFieldText();
        EXPECT_EQ(shown(c.selector), c.item);
        EXPECT_EQ(shown(ModeSelector), "SCIENCE");
    }
}

TEST_F(DesktopKeysTest, AnOpenListMovesThroughItsItemsWithArrowsLettersAndPageKeys) {
    struct Case {
        const char* name;
        int selector;
        std::vector<std::pair<int, QString>> keys;
        const char* picked;
    };
    const Case cases[] = {
        {"arrows", ModeSelector, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, "SCIENCE"},
        {"page key", ModeSelector, {{Qt::Key_PageUp, {}}}, "NORMAL"},
        {"a letter", AngleSelector, {{Qt::Key_R, "r"}}, "RAD"},
        {"a letter among the units", RightUnitList, {{Qt::Key_O, "o"}}, "oz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = window.expressionFieldText();
        ASSERT_NO_FATAL_FAILURE(openList(c.selector));
        for (const auto& [key, text] : c.keys)
            ASSERT_NO_FATAL_FAILURE(pressInOpenList(key, text));
        EXPECT_EQ(fromQt(list(c.selector)->view()->currentIndex().data().toString()), c.picked);
        ASSERT_NO_FATAL_FAILURE(pressInOpenList(Qt::Key_Return, QStringLiteral("\r")));
        EXPECT_FALSE(list(c.selector)->view()->isVisible());
        EXPECT_EQ(shown(c.selector), c.picked);
        EXPECT_EQ(window.expressionFieldText(), record) << "nothing went to the expression field";
    }
    EXPECT_EQ(window.state().settings.rightUnitText, "oz");
    EXPECT_EQ(window.state().settings.angleText, "RAD");
}

// Enter in the rate list ends a typed rate, as its '%' does, instead of calculating.
TEST_F(DesktopKeysTest, EnterEndsARateTypedIntoTheRateList) {
    for (int key : {OneKey, PlusKey, TwoKey, EqualsKey})
        click(key);
    const std::string record = window.expressionFieldText();
    list(RateSelector)->setFocus(Qt::TabFocusReason);  // as the Tab key does: its text selected
    QApplication::processEvents();
    typeKeys(QStringLiteral("20"));
    EXPECT_EQ(shown(RateSelector), "20");
    EXPECT_EQ(window.state().settings.taxRate, 8.25) << "not yet ended";
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window.state().settings.taxRate, 20);
    EXPECT_EQ(shown(StatusLine), "Le taux est fix\xE9 \xE0 20%");
    EXPECT_EQ(shown(RateSelector), "20%");
    EXPECT_EQ(window.expressionFieldText(), record) << "Enter calculated nothing";
    EXPECT_EQ(shown(ResultField), "3.00");
    EXPECT_EQ(qtFocus(), RateSelector);

    for (int key : {OneKey, ZeroKey, ZeroKey, TaxKey, EqualsKey})
        click(key);
    EXPECT_EQ(shown(ResultField), "120.00");
}

// A line longer than the calculator takes (a mebibyte, '=' included), pasted with the keyboard
// into the real field, is refused at Enter with the message that says so, at once, whether the
// field split it at blanks or could not; the calculation before it is kept.
TEST_F(DesktopKeysTest, APastedLineOverTheLimitIsRefusedWithItsMessage) {
    for (const std::string_view term : {"1 + ", "1+"}) {
        SCOPED_TRACE(std::string(term));
        click(ClearAllKey);
        click(ExpressionField);
        typeKeys(QStringLiteral("2x3"));
        press(Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(result(), QStringLiteral("6.00"));
        const std::string record = window.state().calculation.expressionText.text();

        std::string pasted;
        while (pasted.size() <= std::size_t{1} << 20)
            pasted += term;
        pasted += '1';
        QGuiApplication::clipboard()->setText(toQt(pasted));
        press(Qt::Key_V, {}, Qt::ControlModifier);
        ASSERT_TRUE(window.expressionFieldText().ends_with(pasted));
        press(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(fromQt(static_cast<QLineEdit*>(window.control(StatusLine))->text()),
                  message(MessageId::LineTooLong) + "1048576");
        EXPECT_EQ(result(), QStringLiteral("6.00"));
        EXPECT_EQ(window.state().calculation.expressionText.text(), record);
        // The line stays in the field, for the user to shorten.
        EXPECT_TRUE(window.expressionFieldText().ends_with(pasted));
        EXPECT_EQ(qtFocus(), ExpressionField);
    }
}

}  // namespace
}  // namespace abaquin
