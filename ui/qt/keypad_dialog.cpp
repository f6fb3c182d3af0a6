#include "ui/qt/keypad_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSessionManager>
#include <QTextCursor>
#include <QTimer>

#include "core/codepage.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/after_first_frame.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/expression_edit.h"
#include "ui/qt/help_viewer.h"
#include "ui/qt/keypad_controls.h"
#include "ui/qt/list_style.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/selector_accessible.h"
#include "ui/qt/selector_list.h"
#include "ui/qt/window_menu.h"
#include "ui/record_keeper.h"
#include "ui/user_actions.h"

namespace abaquin {

KeypadDialog::KeypadDialog() : QDialog(nullptr), model_(*this), state_(model_) {
    model_.attach(state_);
    setWindowTitle(toQt(windowCaption()));
    // A fixed frame with the window menu and a minimize box, no maximize box; above the other
    // windows of the desktop, as a system-modal dialog is.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFont(dialogFont());
    describeSelectorsAsAccessible();
    const DialogUnits units(font());
    setFixedSize(units.toPixelsX(172), units.toPixelsY(188));
    useListStyle();
    withApplicationFont(font(), [this, &units] {
        controls_ = std::make_unique<KeypadControls>(*this, units);
        windowMenu_ = new WindowMenu(
            this, units, [this] { return expressionField().text(); },
            [this] { model_.systemCommand(AboutCommand); });
    });
    wireControls();
    helpViewer_ = new HelpViewer(this);
    helpViewer_->setContextItems(
        [this](QMenu& menu, std::optional<int> control) { addContextItems(menu, control); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

KeypadDialog::~KeypadDialog() {
    // Without the user's "Oui" the journal stays as a crash leaves it, for the next start.
    // The widgets are deleted after the model: the focus changes their deletion makes must not
    // reach it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

WindowMenu* KeypadDialog::windowMenu() const {
    windowMenu_->fill();
    return windowMenu_;
}

bool KeypadDialog::setUp() {
    // The icon goes to every window of the program, this one among them; the window system is
    // handed all its sizes, which the first frame can do without.
    new AfterFirstFrame(this, [] { QApplication::setWindowIcon(applicationIcon()); });
    if (!controls_->loadPictures()) return false;
    setUpMainWindow(state_);
    control(ExitButton)->setFocus(Qt::OtherFocusReason);
    return true;
}

void KeypadDialog::showActive() {
    show();
    activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!isActiveWindow() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A window system without a keyboard (a headless Wayland compositor has no seat) never
    // activates a window: Qt is told directly, so that the focus still reaches the widgets.
    if (!isActiveWindow()) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
}

void KeypadDialog::keepRecord(JournalOptions options) {
    if (recordKeeper_) return;
    recordKeeper_ = std::make_unique<RecordKeeper>(options);
    // A finished calculation is on disk within a second, while a burst of keys costs one sync.
    syncTimer_ = new QTimer(this);
    syncTimer_->setSingleShot(true);
    syncTimer_->setInterval(500);
    connect(syncTimer_, &QTimer::timeout, this, [this] { sayAboutRecord(recordKeeper_->sync()); });
    // At a logout the record is already in its journal: nothing to ask, and the next start
    // brings it back.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { endWithSession(); });
    // Reading the journals left can take a while with a long record: the window is drawn first.
    new AfterFirstFrame(this, [this] { restoreLeftRecord(); });
}

void KeypadDialog::endWithSession() {
    sessionEnding_ = true;
    if (!recordKeeper_) return;
    syncTimer_->stop();
    recordKeeper_->sync();
}

void KeypadDialog::restoreLeftRecord() {
    if (closed()) return;
    sayAboutRecord(recordKeeper_->restoreLeftRecord(state_));
    if (!recordKeeper_->offered()) return;
    windowMenu_->offerPreviousRecord([this] {
        if (closed()) return;
        sayAboutRecord(recordKeeper_->takeOffered(state_));
    });
}

void KeypadDialog::sayAboutRecord(const std::string& text) {
    if (text.empty()) return;
    // A path in the text may hold characters the status line cannot write; they are kept as
    // the field keeps them.
    std::string shown = utf8ToCp1252(text).value_or(std::string("La bande n'est pas enregistrée."));
    QTimer::singleShot(0, this, [this, shown = std::move(shown)] {
        if (!closed()) model_.setStatusLine(shown);
    });
}

QWidget* KeypadDialog::control(int number) const {
    if (number == WindowControl) return const_cast<KeypadDialog*>(this);
    return controls_->widget(number);
}

std::optional<int> KeypadDialog::controlOf(const QWidget* widget) const {
    if (widget == nullptr || widget->window() != this) return std::nullopt;
    return controls_->owner(widget).value_or(WindowControl);
}

ExpressionEdit& KeypadDialog::expressionField() const {
    return controls_->expressionField();
}

// ---------------------------------------------------------------------------------------------
// What the controls do.

void KeypadDialog::wireControls() {
    for (const Control& row : controls()) {
        const int number = row.number;
        if (row.kind == ControlKind::Button || row.kind == ControlKind::PictureKey) {
            connect(static_cast<QPushButton*>(control(number)), &QPushButton::clicked, this,
                    [this, number] { model_.click(number); });
        } else if (row.kind == ControlKind::List) {
            wireSelector(number);
        }
    }
    expressionField().setEditedHandler([this] { onExpressionEdited(); });
    expressionField().setClickedHandler([this] { model_.click(ExpressionField); });
    // Every widget in the window, the controls' own parts among them (a list's edit field, the
    // expression field's viewport and scroll bars), shows its events to routeEvent first; the
    // window's own events go there through event().
    for (QWidget* widget : findChildren<QWidget*>())
        widget->installEventFilter(this);
}

void KeypadDialog::wireSelector(int number) {
    SelectorList* list = controls_->selector(number);
    connect(list->lineEdit(), &QLineEdit::textEdited, this,
            [this, number](const QString& text) { model_.selectorEdited(number, fromQt(text)); });
    connect(list, &QComboBox::activated, this, [this, number, list](int index) {
        model_.pick(number, fromQt(list->itemText(index)));
    });
}

// ---------------------------------------------------------------------------------------------
// Events.

bool KeypadDialog::event(QEvent* event) {
    return routeEvent(*this, *event) || QDialog::event(event);
}

bool KeypadDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && routeEvent(*widget, *event)) return true;
    return QDialog::eventFilter(watched, event);
}

bool KeypadDialog::routeEvent(QWidget& widget, QEvent& event) {
    if (closed()) return false;
    switch (event.type()) {
        case QEvent::KeyPress:
            return widget.window() == this && routeKeyPress(static_cast<const QKeyEvent&>(event));
        case QEvent::ContextMenu: {
            const std::optional<int> target = controlOf(&widget);
            if (target) model_.rightClick(*target);
            return target.has_value();
        }
        case QEvent::Wheel:
            // The wheel picks items only in the list that has the focus.
            return qobject_cast<QComboBox*>(&widget) != nullptr && !widget.hasFocus() &&
                   !widget.isAncestorOf(QApplication::focusWidget());
        case QEvent::MouseButtonRelease: {
            // The labels that report clicks are clicked when the button is let go over them.
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            const std::optional<int> label = qobject_cast<QLabel*>(&widget) != nullptr
                                                 ? controls_->owner(&widget)
                                                 : std::nullopt;
            if (label && mouse.button() == Qt::LeftButton &&
                widget.rect().contains(mouse.position().toPoint())) {
                model_.click(*label);
            }
            return false;
        }
        default:
            return false;
    }
}

bool KeypadDialog::routeKeyPress(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        model_.pressKey(Key::Enter);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (key.matches(QKeySequence::Paste)) return routePaste(key);
    if (routeKeystroke(key)) return true;
    if (key.key() == Qt::Key_F1) {
        model_.pressKey(Key::F1);
        return true;
    }
    if (key.key() == Qt::Key_F10 ||
        (key.key() == Qt::Key_Space && key.modifiers() == Qt::AltModifier)) {
        windowMenu_->openFromKeyboard();
        return true;
    }
    return false;
}

bool KeypadDialog::routeKeystroke(const QKeyEvent& key) {
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const std::string typed =
        key.key() == Qt::Key_Backspace ? std::string("\b") : fromQt(key.text());
    const KeystrokeRoute route = abaquin::routeKeystroke(focusedControl(), typed);
    // A field that takes typing, and a key the focused control knows (Space, the arrows), are
    // left to the toolkit.
    if (typed.empty() || route == KeystrokeRoute::IntoFocusedField ||
        route == KeystrokeRoute::Nowhere) {
        return false;
    }
    const WindowModel::Keystroke routed = model_.keystroke(typed);
    if (routed.refused) return false;
    if (routed.typeIntoFocus) {
        QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
        QApplication::sendEvent(&expressionField(), &again);
    }
    return true;
}

bool KeypadDialog::routePaste(const QKeyEvent& key) {
    const bool intoFocus =
        abaquin::routePaste(focusedControl()) == KeystrokeRoute::IntoFocusedField;
    const WindowModel::Keystroke routed = model_.paste();
    if (routed.refused || intoFocus) return false;
    // The same key again, now that the expression field has the focus: its own paste takes it.
    if (routed.typeIntoFocus) {
        QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
        QApplication::sendEvent(&expressionField(), &again);
    }
    return true;
}

void KeypadDialog::onFocusChanged(QWidget* now) {
    // Only moves between the window's own controls count: the question box, the help viewer
    // and other programs give the focus back to the control that had it.
    const std::optional<int> target = controlOf(now);
    const int focused = model_.focusedControl();
    if (closed() || !target || *target == WindowControl || *target == focused) return;
    // Qt gives the focus on any mouse press; a right click only asks for help and leaves the
    // focus where it was, so the control that had it gets it back without an event.
    if ((QGuiApplication::mouseButtons() & Qt::RightButton) != 0) {
        if (QWidget* previous = control(focused)) previous->setFocus(Qt::OtherFocusReason);
        return;
    }
    model_.focus(*target);
}

std::string KeypadDialog::expressionFieldText() const {
    return expressionField().widgetText();
}

void KeypadDialog::onExpressionEdited() {
    const std::string& text = expressionField().text();
    model_.expressionEdited(expressionField().lastLine(), !text.empty());
}

void KeypadDialog::copy() {
    copyFrom(QApplication::focusWidget());
}

void KeypadDialog::copyFrom(QWidget* field) {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(field)) text = line->selectedText();
    if (field == &expressionField() && expressionField().textCursor().hasSelection()) {
        // Through the field's own copy, which joins the record's soft breaks back.
        expressionField().copy();
        return;
    }
    if (text.isEmpty()) text = static_cast<QLineEdit*>(control(ResultField))->text();
    QGuiApplication::clipboard()->setText(text);
}

void KeypadDialog::copyResultWithoutSeparators() {
    QString text = static_cast<QLineEdit*>(control(ResultField))->text();
    text.remove(QLatin1Char(GroupSeparator));
    QGuiApplication::clipboard()->setText(text.trimmed());
}

void KeypadDialog::addContextItems(QMenu& menu, std::optional<int> number) {
    if (number != ResultField && number != ExpressionField) return;
    // The field clicked on is the one whose selection counts; the focus stays where it was.
    menu.addAction(QStringLiteral("Copier"), this, [this, number] { copyFrom(control(*number)); });
    if (number == ExpressionField) {
        menu.addAction(QStringLiteral("Coller"), this, [this] {
            if (model_.focus(ExpressionField)) return;
            expressionField().setFocus(Qt::OtherFocusReason);
            expressionField().paste();
        });
    }
    menu.addAction(QStringLiteral("Copier sans séparateurs"), this,
                   [this] { copyResultWithoutSeparators(); });
    menu.addSeparator();
}

void KeypadDialog::reject() {
    model_.requestExit();
}

void KeypadDialog::closeEvent(QCloseEvent* event) {
    if (closed() || sessionEnding_) {
        event->accept();
        return;
    }
    event->ignore();
    model_.requestExit();
}

void KeypadDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Once set, even back to what it was while the controls were made, the application's font
    // no longer follows the desktop's by itself: the program's other windows (menus, message
    // boxes, the help viewer) take the desktop's new font here.
    if (event->type() == QEvent::ThemeChange)
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The window has one size. Qt's own title bar on Wayland offers maximize whatever the
    // window's flags say; taken, it would only mark the window maximized and move it.
    constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & Enlarged))
        setWindowState(windowState() & ~Enlarged);
}

// ---------------------------------------------------------------------------------------------
// The model's view.

void KeypadDialog::showText(int control, const std::string& text) {
    if (SelectorList* list = controls_->selector(control)) {
        list->setEditText(toQt(text));
        return;
    }
    auto* field = qobject_cast<QLineEdit*>(this->control(control));
    if (field == nullptr) return;
    field->setText(toQt(text));
    field->setCursorPosition(0);
}

void KeypadDialog::showRecord(const std::string& text, std::size_t unchangedPrefix) {
    expressionField().showText(text, unchangedPrefix);
    expressionCaretToEnd();
    if (recordKeeper_) {
        sayAboutRecord(recordKeeper_->recordChanged(text, unchangedPrefix));
        if (!syncTimer_->isActive()) syncTimer_->start();
    }
}

void KeypadDialog::writeExpression(const std::string& text) {
    expressionField().writeText(text);
    expressionCaretToEnd();
}

void KeypadDialog::showPickedItem(int selector, std::string_view) {
    // The list shows the item already; its text is selected, as a focused list shows it.
    if (SelectorList* list = controls_->selector(selector)) list->lineEdit()->selectAll();
}

std::string KeypadDialog::selectorText(int selector) const {
    const SelectorList* list = controls_->selector(selector);
    return list == nullptr ? std::string() : fromQt(list->currentText());
}

std::string_view KeypadDialog::expressionLastLine() const {
    return expressionField().lastLine();
}

void KeypadDialog::selectExpressionChar(std::size_t fromEnd) {
    expressionField().selectBeforeEnd(fromEnd);
}

void KeypadDialog::expressionCaretToEnd() {
    QTextCursor cursor = expressionField().textCursor();
    cursor.movePosition(QTextCursor::End);
    expressionField().setTextCursor(cursor);
    expressionField().ensureCursorVisible();
}

void KeypadDialog::giveFocus(int number) {
    if (QWidget* widget = control(number)) widget->setFocus(Qt::OtherFocusReason);
}

void KeypadDialog::beep() {
    QApplication::beep();
}

void KeypadDialog::openQuestion(const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Abaquin"), toQt(text),
                                QMessageBox::NoButton, this);
    QPushButton* yes = box->addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    // A stray Enter must not end a record that is never saved.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    connect(box, &QMessageBox::finished, this,
            [this, box, yes](int) { model_.answer(box->clickedButton() == yes); });
    question_ = box;
    box->show();
}

void KeypadDialog::closeWindow() {
    // Only the user's "Oui" ends a window here: its record is then offered, not restored.
    if (recordKeeper_) {
        syncTimer_->stop();
        recordKeeper_->finish();
    }
    helpViewer_->closeAll();
    close();
}

void KeypadDialog::openAboutBox() {
    AboutDialog about(this);
    about.exec();
}

bool KeypadDialog::showHelp(const HelpRequest& request) {
    QWidget* window = request.control ? control(*request.control) : nullptr;
    return helpViewer_->show(window, request);
}

}  // namespace abaquin
