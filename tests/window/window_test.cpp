// The Qt window's own behaviour, on real widgets under Qt's offscreen platform: what the event
// scripts cannot reach (layout, tab order, the window menu and about box, the close box, the
// help viewer's popups and pages).
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/window/open_window.h"
#include "ui/context_help.h"
#include "ui/controls.h"
#include "ui/help_texts.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/help_viewer.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/picture_key.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/widget_script.h"
#include "ui/qt/window_menu.h"
#include "ui/qt/window_settings.h"

namespace abaquin {
namespace {

// The helpers deliver events with sendEvent, which runs the handlers before it returns, and then
// call processEvents for whatever those handlers posted. A test can therefore check the result on
// its next line. The inherited TearDown fails a test that leaves a modal window open.
class WindowTest : public OpenWindow {
  protected:
    template <class Widget>
    Widget* control(int number) {
        // The cast gives null both for a number without a widget and for a widget of another
        // class. ASSERT_NE cannot be used in a function that returns a value, so the failure is
        // recorded and the caller still gets the null.
        auto* widget = dynamic_cast<Widget*>(window.control(number));
        EXPECT_NE(widget, nullptr) << "control " << number;
        return widget;
    }

    void sendKey(QWidget* target, int key) {
        // The events live on the stack because sendEvent, unlike postEvent, does not take
        // ownership. They carry no text, which suits keys recognised by their code, such as Tab,
        // F1 and Escape.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    void rightClick(QWidget* target, QPoint position) {
        // The position is in the target's own coordinates, and the global one is derived from it.
        // Qt passes a context menu event that a widget ignores on to its parent, so the window can
        // answer for a child.
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, target->mapToGlobal(position));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    }

    // Reads the expected text from the help resource itself, so the tests need not repeat its
    // wording. A topic that is not there gives an empty string, which a caller has to rule out
    // before trusting an equality.
    QString popupTextOf(int topic) {
        QFile file(QStringLiteral(":/help/TabulonHelp.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The parser gets a view into these bytes, not a copy, so they must stay alive while the
        // texts are in use.
        const QByteArray bytes = file.readAll();
        const auto texts = readPopupTexts(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const auto found = texts.find(topic);
        return found == texts.end() ? QString() : QString::fromStdString(found->second);
    }
};

TEST_F(WindowTest, EveryControlSitsWhereTheTableSaysInDialogUnitsOfItsFont) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("LE ABAQUIN"));
    // The expected pixels are worked out from the font the window really has, so the test does not
    // depend on which font the machine supplies.
    const DialogUnits units(window.font());
    EXPECT_EQ(window.size(), QSize(units.toPixelsX(172), units.toPixelsY(188)));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    int placed = 0;
    for (const Control& row : controls()) {
        if (row.number == NoControlNumber) continue;
        QWidget* widget = window.control(row.number);
        ASSERT_NE(widget, nullptr) << row.number;
        const QRect expected = units.toPixels(row.x, row.y, row.width, row.height);
        // A closed list is one line high; its table height includes the dropped-down part.
        EXPECT_EQ(widget->pos(), expected.topLeft()) << row.number;
        // The decimals list ends where the angle list begins, so that its arrow shows.
        const int width = row.number == DecimalsSelector
                              ? units.toPixelsX(123) - units.toPixelsX(row.x)
                              : expected.width();
        EXPECT_EQ(widget->width(), width) << row.number;
        if (row.kind != ControlKind::List) {
            EXPECT_EQ(widget->height(), expected.height()) << row.number;
        }
        ++placed;
    }
    // The count catches a row dropped from the table or left without a number, which the loop
    // alone would pass over in silence.
    EXPECT_EQ(placed, 79);  // the 80 controls less the title, which has no number
    EXPECT_FALSE(window.control(DefaultButton)->isVisible());
}

// The window makes its controls under its own font; the program's other windows (menus, message
// boxes, the help viewer) must find the application's font as it was.
TEST(WindowFont, MakingTheWindowLeavesTheApplicationFontAsItWas) {
    // This is a plain TEST because the fixture's window would already be built before the body
    // could note the font.
    const QFont before = QApplication::font();
    KeypadDialog window;
    EXPECT_EQ(QApplication::font(), before);
    // The two fonts must differ, or the equality above would hold even if the window had replaced
    // the application's font with its own.
    EXPECT_NE(QApplication::font(), window.font());
    EXPECT_EQ(window.control(ResultField)->font(), window.font());

    // A change of the desktop's theme gives the other windows the desktop's font again.
    QFont stale = before;
    // Seven points more, say 16 instead of 9, makes the font plainly wrong, so the check after the
    // theme change passes only if the window has replaced it.
    stale.setPointSize(before.pointSize() + 7);
    QApplication::setFont(stale);
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(&window, &themeChange);
    EXPECT_EQ(QApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    EXPECT_EQ(window.control(ResultField)->font(), window.font());
    // The application object is shared by the tests of this program, so its font is put back for
    // those that follow.
    QApplication::setFont(before);
}

TEST_F(WindowTest, CaptionsShowTheirCharacters) {
    const struct {
        int control;
        const char* caption;
    } cases[] = {{MinusSignKey, "–"}, {ChangeSignKey, "±"}, {ClearAllKey, "©"},
                 {MinusKey, "_"},     {PowerKey, "xª"},     {SquareRootKey, "V²"}};
    // PowerKey and SquareRootKey are also among the picture keys tested below, yet they still have
    // to carry their caption as text.
    for (const auto& c : cases) {
        EXPECT_EQ(control<QAbstractButton>(c.control)->text(), QString::fromUtf8(c.caption))
            << c.control;
    }
    EXPECT_EQ(control<QLabel>(ResultLabel)->text(), QStringLiteral("Résultat"));
}

TEST_F(WindowTest, TabGoesThroughTheTabStopsInTableOrder) {
    std::vector<int> expected;
    for (const Control& row : controls()) {
        if (row.tabStop) expected.push_back(row.number);
    }
    std::vector<int> visited{window.focusedControl()};
    // With three stops A, B, C, the list starts with A, where the focus is, and three Tabs add B,
    // C, A. The loop must run before the first stop is appended to the expected list, or it would
    // press Tab once too often.
    for (std::size_t step = 1; step <= expected.size(); ++step) {
        sendKey(QApplication::focusWidget(), Qt::Key_Tab);
        // A focus that lands on something other than a control is noted as -1, so it shows up as a
        // mismatch in the comparison.
        visited.push_back(window.controlOf(QApplication::focusWidget()).value_or(-1));
    }
    expected.push_back(expected.front());  // and round again
    EXPECT_EQ(visited, expected);
}

TEST_F(WindowTest, ListsHoldTheirItemsWithNoneSelected) {
    for (int selector : Selectors) {
        auto* list = control<QComboBox>(selector);
        const std::vector<std::string>& items = selectorItems(selector);
        // The counts must agree before the loop, which uses the list's index to read the table's
        // items.
        ASSERT_EQ(list->count(), static_cast<int>(items.size())) << selector;
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(fromQt(list->itemText(i)), items[static_cast<std::size_t>(i)]) << selector;
        }
        // -1 is Qt's index for no selection. Qt selects the first item by itself when an empty
        // list without a placeholder is filled, so this state has to be brought about on purpose.
        EXPECT_EQ(list->currentIndex(), -1) << selector;
    }
    EXPECT_EQ(control<QComboBox>(RateSelector)->itemText(0), QStringLiteral("15"));
}

TEST_F(WindowTest, BothItemsAddedToTheWindowMenuOpenTheAboutBox) {
    const QList<QAction*> actions = window.windowMenu()->actions();
    // The three indexes below count back from the end, so a shorter menu must stop the test here.
    ASSERT_GE(actions.size(), 3);
    const auto last = actions.size() - 1;
    EXPECT_TRUE(actions[last - 2]->isSeparator());
    EXPECT_EQ(fromQt(actions[last - 1]->text()), message(MessageId::AboutMenuItem));
    EXPECT_EQ(fromQt(actions[last]->text()), message(MessageId::HelpHint));
    for (QAction* item : {actions[last - 1], actions[last]}) {
        bool aboutOpened = false;
        // The timer is set before the trigger because the box has to be met while trigger() is
        // still running: the flag is read right after it returns. Whatever modal window is found
        // gets closed, so a wrong one fails the test without blocking it.
        QTimer::singleShot(0, &window, [&aboutOpened] {
            QWidget* modal = QApplication::activeModalWidget();
            aboutOpened = dynamic_cast<AboutDialog*>(modal) != nullptr;
            if (modal != nullptr) modal->close();
        });
        item->trigger();
        EXPECT_TRUE(aboutOpened) << item->text().toStdString();
    }
}

TEST_F(WindowTest, TheCloseBoxAsksFirstAndNoKeepsTheCalculation) {
    // A digit is entered first so that there is a calculation whose survival can be checked after
    // the refusal.
    clickWidget(window.control(OneKey), window.control(OneKey)->rect().center());
    window.close();
    QMessageBox* question = window.question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(fromQt(question->text()), message(MessageId::ExitQuestion));
    WidgetScript script(window);
    ASSERT_EQ(script.answer(false), std::nullopt);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.state().calculation.currentToken.text, "1");

    // The refusal must leave the window able to ask again, and this time the answer ends it.
    window.close();
    ASSERT_EQ(script.answer(true), std::nullopt);
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, F1ShowsThePopupOfTheFocusedControl) {
    window.control(EqualsKey)->setFocus();
    sendKey(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(window.helpViewer().popupShown(), popupTextOf(100));
    // Without this, a topic 100 missing from the file would compare one empty text with another
    // and pass.
    EXPECT_FALSE(popupTextOf(100).isEmpty());
}

TEST_F(WindowTest, APopupClosesAtTheNextKey) {
    window.control(EqualsKey)->setFocus();
    sendKey(QApplication::focusWidget(), Qt::Key_F1);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    sendKey(popup, Qt::Key_Escape);
    EXPECT_TRUE(window.helpViewer().popupShown().isEmpty());
    // Both sides are checked: the viewer's own record of what it shows, and Qt's record of an open
    // popup.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(WindowTest, ARightClickOffersOneItemThatShowsThePopup) {
    rightClick(window.control(RightUnitList), QPoint(3, 3));
    // The menu is still open when rightClick returns, so it can be examined here. The cast gives
    // null if there is no popup or if it is not a menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().front()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window.helpViewer().popupShown(), popupTextOf(63));
}

TEST_F(WindowTest, ARightClickOnTheConversionsTitleReachesTheBackground) {
    const auto title = std::find_if(controls().begin(), controls().end(), [](const Control& row) {
        return row.caption == "Conversions";
    });
    const DialogUnits units(window.font());
    const QPoint centre = units.toPixels(title->x, title->y, title->width, title->height).center();
    // childAt gives null where no child takes the mouse, and the click then goes to the window
    // itself. Otherwise the point is converted to the child's own coordinates.
    QWidget* under = window.childAt(centre);
    rightClick(under != nullptr ? under : &window,
               under != nullptr ? under->mapFrom(&window, centre) : centre);
    EXPECT_EQ(window.helpViewer().pageShown(), QString::fromLatin1(OverviewLocation));
}

TEST_F(WindowTest, AideAndTheLabelsOpenTheirPagesInTheViewer) {
    // The two labels lead to different pages: BaseLabel to a place in the main page, ModeLabel to
    // one in the popup texts.
    const struct {
        int control;
        QString page;
    } cases[] = {
        {HelpButton, QString::fromLatin1(MainWindowPageLocation)},
        {BaseLabel, QString::fromLatin1(MainWindowPageLocation) + QStringLiteral("#topic-52")},
        {ModeLabel, QString::fromLatin1(PopupTextsLocation) + QStringLiteral("#topic-28")},
    };
    WidgetScript script(window);
    for (const auto& c : cases) {
        ASSERT_EQ(script.click(c.control), std::nullopt);
        EXPECT_EQ(window.helpViewer().pageShown(), c.page) << c.control;
    }
    EXPECT_FALSE(window.closed());
}

TEST_F(WindowTest, TheMainPageLinksToThePopupTextsAsAPage) {
    WidgetScript script(window);
    ASSERT_EQ(script.click(HelpButton), std::nullopt);
    // The viewer is a window of its own.
    QTextBrowser* browser = nullptr;
    // The browser is not looked for under the calculator but under each top-level widget in turn,
    // at any depth.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = top->findChild<QTextBrowser*>()) browser = found;
    }
    ASSERT_NE(browser, nullptr);
    // Emitting the signal stands in for a click on the link. The address is relative, and the
    // viewer has to turn it into the full location of the popup texts.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("TabulonHelp.txt#topic-52")));
    EXPECT_EQ(window.helpViewer().pageShown(),
              QString::fromLatin1(PopupTextsLocation) + QStringLiteral("#topic-52"));
    // The marker lines of the text file must not reach the reader.
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral(".topic")));
    // Each text is headed by the controls it is about, not by its number.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Touche %T")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Sélecteur Base")));
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("Sujet ")));
}

// The help takes the keyboard when it opens, so Escape closes it instead of asking to quit the
// calculator, which has the keyboard again afterwards.
TEST_F(WindowTest, HelpTakesTheKeyboardAndEscapeClosesIt) {
    WidgetScript script(window);
    ASSERT_EQ(script.click(HelpButton), std::nullopt);
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(focused->window(), &window);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focused, &escape);
    // processEvents does not by itself carry out a deleteLater requested at this level, so pending
    // deletions are run explicitly before the viewer's state is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.helpViewer().pageShown(), QString());
    EXPECT_EQ(script.show().question, std::nullopt);
    EXPECT_FALSE(window.closed());
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

// "Toujours au premier plan" shows whether the window stays above the others, changes it, and
// keeps the choice for the next run.
TEST_F(WindowTest, TheWindowMenuPutsTheWindowAmongTheOthersAndRemembers) {
    QAction* onTop = nullptr;
    for (QAction* action : window.windowMenu()->actions()) {
        if (action->text() == QStringLiteral("Toujours au premier plan")) onTop = action;
    }
    ASSERT_NE(onTop, nullptr);
    // The menu is never really opened here, so the signal that precedes its showing is emitted by
    // hand. The tick is read after it, here and again below.
    Q_EMIT window.windowMenu()->aboutToShow();
    EXPECT_TRUE(onTop->isChecked());
    onTop->trigger();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window whose flags are changed, so the window has to be shown again after the
    // switch.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(keptOnTop());
    Q_EMIT window.windowMenu()->aboutToShow();
    EXPECT_FALSE(onTop->isChecked());
    // The second trigger tests the way back and also leaves the stored choice as it was at the
    // start, since the settings folder is shared by the whole run.
    onTop->trigger();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(keptOnTop());
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                              QStringLiteral("/abaquin/abaquin.conf")));
}

// A title bar that offers maximize or full screen anyway (Qt's own on Wayland) leaves the window
// as it was.
TEST_F(WindowTest, TheWindowStaysItsOneSizeWhenAskedToGrow) {
    const QSize size = window.size();
    const QPoint at = window.pos();
    for (Qt::WindowState asked : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        window.setWindowState(asked);
        QApplication::processEvents();
        // Masking with the requested state leaves other bits, such as the one for an active
        // window, out of the check.
        EXPECT_EQ(window.windowState() & asked, Qt::WindowStates{});
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(window.pos(), at);
    }
}

TEST_F(WindowTest, TheWheelPicksNothingInAListWithoutTheFocus) {
    auto* rates = control<QComboBox>(RateSelector);
    const QString before = rates->currentText();
    const QPointF centre = QRectF(rates->rect()).center();
    // An angle of -120 is one notch of an ordinary wheel, in eighths of a degree: 120 / 8 = 15
    // degrees. Turned this way, it would normally move a list to its next item.
    QWheelEvent wheel(centre, rates->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rates, &wheel);
    EXPECT_EQ(rates->currentText(), before);
    EXPECT_EQ(window.focusedControl(), ExitButton);
}

TEST_F(WindowTest, UndoInTheExpressionFieldCannotTakeBackTheEnginesText) {
    WidgetScript script(window);
    ASSERT_EQ(script.click(OneKey), std::nullopt);
    ASSERT_EQ(script.click(PlusKey), std::nullopt);
    ASSERT_EQ(script.focus(ExpressionField), std::nullopt);
    const std::string before = window.expressionFieldText();
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    // The shortcut is sent straight to the field, so it is the field's own undo that is put to the
    // test.
    QApplication::sendEvent(window.control(ExpressionField), &undo);
    EXPECT_EQ(window.expressionFieldText(), before);
}

TEST_F(WindowTest, EveryPictureKeyHasItsPicturesAndAMissingOneIsAFailure) {
    for (int number : {SquareRootKey, CubeRootKey, EConstantKey, ExpKey, PowerKey, PiKey,
                       BackspaceKey, ConvertLeftToRightKey, ConvertRightToLeftKey}) {
        EXPECT_NE(control<PictureKey>(number), nullptr);
    }
    PictureKey lonely;
    EXPECT_TRUE(
        lonely.setPictures(QStringLiteral("PID"), QStringLiteral("PIU"), QStringLiteral("PIX")));
    // Only the second name differs from the call that succeeded, so the refusal can come from
    // nothing else.
    EXPECT_FALSE(
        lonely.setPictures(QStringLiteral("PID"), QStringLiteral("NOPE"), QStringLiteral("PIX")));
}

// The program's icon is left until the window's first frame is drawn; it must come then, in
// every size the window system may ask for.
TEST_F(WindowTest, TheIconComesInEverySizeOnceTheWindowIsDrawn) {
    // The icon belongs to the application and may already have been set by an earlier window, so
    // it is cleared to make sure the wait below sees a new one.
    QApplication::setWindowIcon(QIcon());
    KeypadDialog fresh;
    ASSERT_TRUE(fresh.setUp());
    fresh.show();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::windowIcon().isNull() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    // The lists are compared in order and in full, so an extra size fails as well as a missing
    // one.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);
    EXPECT_EQ(fresh.windowIcon().availableSizes(), sizes);
}

TEST_F(WindowTest, TheSignKeyTypedShowsAsAMinusSignAndReadsBackAsItsCode) {
    WidgetScript script(window);
    ASSERT_EQ(script.focus(ExpressionField), std::nullopt);
    ASSERT_EQ(script.type("\xAD"), std::nullopt);
    const QString shown = control<QPlainTextEdit>(ExpressionField)->toPlainText();
    EXPECT_EQ(shown, QString(QChar(0x2212)));
    // The field must convert both ways: the single byte 0xAD is displayed as U+2212, and reading
    // the field gives that byte back, not the UTF-8 form of the minus sign.
    EXPECT_EQ(window.expressionFieldText(), "\xAD");
}

}  // namespace
}  // namespace abaquin

// Prepares the process before any window exists. The platform must be in the environment before
// QApplication is built, as its constructor loads the platform plugin, and the two folders must be
// there before a window looks for its settings or its record.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's setting goes to a folder of the tests' own, never to the user's.
    char configHome[] = "/tmp/abaquin-config-XXXXXX";
    // mkdtemp writes the chosen name over the six X, which is why the path is a writable array. If
    // the folder cannot be made, the program ends before a test could touch the user's own files.
    if (mkdtemp(configHome) == nullptr) return 1;
    qputenv("XDG_CONFIG_HOME", configHome);
    // So do the records the windows keep.
    char stateHome[] = "/tmp/abaquin-state-XXXXXX";
    if (mkdtemp(stateHome) == nullptr) return 1;
    // The record tests read this variable to make a folder for each test beneath it, and put it
    // back afterwards.
    qputenv("XDG_STATE_HOME", stateHome);
    // On Unix the constructor sets the C locale from the environment, so the French one has to be
    // chosen after it. Where that locale is not installed, setlocale changes nothing and the tests
    // run under the one already set.
    QApplication app(argc, argv);
    // The calculator may not depend on the locale; a French one writes a decimal comma.
    std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // Google Test takes its own options out of the arguments, after QApplication has done the same
    // with Qt's.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
