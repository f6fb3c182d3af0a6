#include "ui/qt/widget_script.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>

#include "core/codepage.h"
#include "ui/qt/help_viewer.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/qt_text.h"

namespace abaquin {
namespace {

// The focus a mouse press gives: to the first widget under the pointer, going outwards, that
// takes the focus by click, unless one on the way has it already.
void giveFocusOnPress(QWidget* widget) {
    for (QWidget* candidate = widget; candidate != nullptr; candidate = candidate->parentWidget()) {
        QWidget* taker = candidate->focusProxy() != nullptr ? candidate->focusProxy() : candidate;
        if (candidate->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            candidate->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (candidate->isWindow() || taker->hasFocus()) return;
    }
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)),
                      Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Lets Qt finish what the last input started (a list closing, a box opening).
void settle() {
    QApplication::processEvents();
}

}  // namespace

void clickWidget(QWidget* widget, QPoint position) {
    giveFocusOnPress(widget);
    sendMouse(widget, QEvent::MouseButtonPress, position, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, position, Qt::NoButton);
    settle();
}

WidgetScript::WidgetScript(KeypadDialog& window) : window_(window), recorder_(window.model()) {}

void closePopups(KeypadDialog& window) {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    window.helpViewer().closePopup();
}

const EngineState& WidgetScript::state() const {
    return window_.state();
}

EventError WidgetScript::refuseWhileModal() const {
    return window_.model().refuseWhileModal();
}

void WidgetScript::closePopups() {
    abaquin::closePopups(window_);
    settle();
    // An action on the calculator brings its window back to the front when the help viewer
    // took the activation.
    if (QApplication::activeWindow() != &window_ && window_.question() == nullptr &&
        !window_.closed()) {
        window_.activateWindow();
        settle();
    }
}

void WidgetScript::sendKey(int key, const QString& text) {
    // The question's box takes the keys while it is open.
    QWidget* target = window_.question();
    if (target == nullptr) target = QApplication::activePopupWidget();
    if (target != nullptr && target->focusWidget() != nullptr) target = target->focusWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    if (target == nullptr) target = &window_;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    settle();
}

EventError WidgetScript::click(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseClick(control)) return refused;
    closePopups();
    QWidget* widget = window_.control(control);
    if (auto* field = qobject_cast<QPlainTextEdit*>(widget)) {
        // Into the record's text at its first character, far from the end where the caret
        // belongs: the mouse lands on the text itself, not on the field's frame.
        QTextCursor start(field->document());
        clickWidget(field->viewport(), field->cursorRect(start).center());
        return std::nullopt;
    }
    clickWidget(widget, widget->rect().center());
    return std::nullopt;
}

EventError WidgetScript::focus(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseFocus(control)) return refused;
    closePopups();
    window_.control(control)->setFocus(Qt::TabFocusReason);
    settle();
    return std::nullopt;
}

EventError WidgetScript::type(std::string_view text) {
    return typeKeystrokes(text, [this](std::string_view character) -> EventError {
        if (EventError refused = refuseWhileModal()) return refused;
        if (EventError refused = refuseTypingInto(window_.focusedControl(), character)) {
            return refused;
        }
        closePopups();
        typeKey(character);
        return std::nullopt;
    });
}

void WidgetScript::typeKey(std::string_view character) {
    if (character == "\b") {
        sendKey(Qt::Key_Backspace, QString());
        return;
    }
    const QString typed = toQt(character);
    const char16_t code = typed.at(0).toUpper().unicode();
    // Printable ASCII keys have the code of their capital; anything else is known only by the
    // text it types.
    const int key = code >= 0x20 && code < 0x7F ? int{code} : int{Qt::Key_unknown};
    sendKey(key, typed);
}

EventError WidgetScript::pressKey(Key key) {
    if (EventError refused = window_.model().refuseKey(key)) return refused;
    if (window_.question() == nullptr) closePopups();
    switch (key) {
        case Key::Enter:
            sendKey(Qt::Key_Return, QStringLiteral("\r"));
            break;
        case Key::Escape:
            sendKey(Qt::Key_Escape, QStringLiteral("\x1b"));
            break;
        case Key::F1:
            sendKey(Qt::Key_F1, QString());
            break;
    }
    return std::nullopt;
}

EventError WidgetScript::select(int selector, std::string_view item) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseSelect(selector, item)) return refused;
    closePopups();
    auto* list = static_cast<QComboBox*>(window_.control(selector));
    // A click on the arrow opens the list and gives it the focus.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list);
    clickWidget(list, arrow.center());
    if (!list->view()->isVisible()) return "the list " + std::to_string(selector) + " did not open";
    // Then the keyboard walks to the item and Enter picks it.
    const int index = list->findText(toQt(item), Qt::MatchExactly | Qt::MatchCaseSensitive);
    sendKey(Qt::Key_Home, QString());
    for (int step = 0; step < index; ++step)
        sendKey(Qt::Key_Down, QString());
    sendKey(Qt::Key_Return, QStringLiteral("\r"));
    return std::nullopt;
}

EventError WidgetScript::rightClick(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseRightClick(control)) return refused;
    closePopups();
    QWidget* widget = window_.control(control);
    // The window's background: its top-left corner, which no control covers.
    const QPoint position = control == WindowControl ? QPoint(1, 1) : widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    settle();
    return std::nullopt;
}

EventError WidgetScript::answer(bool yes) {
    QMessageBox* box = window_.question();
    if (EventError refused = refuseAnswer(window_.closed(), box != nullptr)) return refused;
    const QString wanted = yes ? QStringLiteral("Oui") : QStringLiteral("Non");
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == wanted) {
            clickWidget(button, button->rect().center());
            return std::nullopt;
        }
    }
    return "the question has no button " + wanted.toStdString();
}

WindowView WidgetScript::show() {
    WindowView view;
    view.texts[ExpressionField] = window_.expressionFieldText();
    for (int control : {StatusLine, ResultField, MemoryField}) {
        view.texts[control] = fromQt(static_cast<QLineEdit*>(window_.control(control))->text());
    }
    for (int selector : Selectors) {
        view.texts[selector] =
            fromQt(static_cast<QComboBox*>(window_.control(selector))->currentText());
    }
    // The focus as the widgets have it; while the question box holds it, the control that will
    // get it back.
    const std::optional<int> focused = window_.controlOf(QApplication::focusWidget());
    view.focus = focused && *focused != WindowControl ? *focused : window_.focusedControl();
    if (QMessageBox* box = window_.question()) view.question = fromQt(box->text());
    view.closed = window_.closed() || !window_.isVisible();
    view.beeps = recorder_.takeBeeps();
    view.help = recorder_.takeHelpRequest();
    return view;
}

}  // namespace abaquin
