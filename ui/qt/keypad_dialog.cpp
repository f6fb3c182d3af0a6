#include "ui/qt/keypad_dialog.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

#include "core/codepage.h"
#include "core/messages.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/bitmap_button.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/expression_edit.h"
#include "ui/qt/help_viewer.h"
#include "ui/qt/list_style.h"
#include "ui/qt/qt_text.h"
#include "ui/user_actions.h"

namespace abaquin {
namespace {

// The height of a closed list, in dialog units.
constexpr int ClosedListHeight = 11;

// The mode selector's edit field turns typed letters into capitals as they are typed.
class CapitalsValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = toQt(capitals(fromQt(input)));
        return Acceptable;
    }

  private:
    // A character the code page cannot write stays as it is.
    static std::string capitals(std::string text) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (const std::size_t kept = keptFormLength(text, at); kept > 0) {
                at += kept - 1;
            } else {
                text[at] = toCapital(text[at]);
            }
        }
        return text;
    }
};

// A selector's items, taken from the window table as the list asks for them. No item is made
// before the list is opened, walked or searched: the two unit lists hold 83 items each, which
// the first frame does not show.
class SelectorItems : public QAbstractListModel {
  public:
    SelectorItems(const std::vector<std::string>& items, QObject* parent)
        : QAbstractListModel(parent), items_(items) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // The list asks with an invalid index while no item is picked.
        if (!index.isValid() || index.row() >= rowCount({}) ||
            (role != Qt::DisplayRole && role != Qt::EditRole)) {
            return {};
        }
        return toQt(items_[static_cast<std::size_t>(index.row())]);
    }

  private:
    const std::vector<std::string>& items_;  // selectorItems' lists live as long as the program
};

// A selector's drop-down list, which opens at the item its field shows: the program writes the
// field without picking an item, and the list would otherwise open at its first line.
class SelectorList : public QComboBox {
  public:
    SelectorList(int number, QWidget* parent) : QComboBox(parent), number_(number) {}

    void showPopup() override {
        const std::optional<std::size_t> shown = itemShown(number_, fromQt(currentText()));
        const QModelIndex item =
            shown ? model()->index(static_cast<int>(*shown), modelColumn()) : QModelIndex();
        // Before the list is placed, which some styles do around its current line, and after,
        // for the scrolling; neither picks the item.
        if (item.isValid()) view()->setCurrentIndex(item);
        QComboBox::showPopup();
        if (item.isValid()) {
            view()->setCurrentIndex(item);
            view()->scrollTo(item, QAbstractItemView::PositionAtCenter);
        }
    }

  private:
    int number_;
};

// What screen readers are told of a selector: Qt names an editable list on Linux by the text it
// shows, which says "DEG" or "kg" where the user needs to hear "Angle" or "Unité de gauche". Its
// name is its label's, its value the text it shows, and it can be opened.
class SelectorAccessible : public QAccessibleWidget {
  public:
    explicit SelectorAccessible(SelectorList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox), list_(list) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return list_->accessibleName();
        if (kind == QAccessible::Value) return list_->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            list_->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

  private:
    SelectorList* list_;
};

QAccessibleInterface* selectorAccessible(const QString&, QObject* object) {
    auto* list = dynamic_cast<SelectorList*>(object);
    return list != nullptr ? new SelectorAccessible(list) : nullptr;
}

// Runs a task once, just after the window's first frame: what that frame does not show is made
// then, so the window appears sooner. The frame reaches the screen when the paint that draws it
// is over, so the task waits for a zero timer after the first paint event.
class AfterFirstFrame : public QObject {
  public:
    AfterFirstFrame(QWidget* window, std::function<void()> task)
        : QObject(window), task_(std::move(task)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                task_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> task_;
};

// The nine bitmap buttons with their pictures: face, pressed face, focused face.
struct BitmapRow {
    int control;
    const char* normal;
    const char* pressed;
    const char* focused;
};

// In the order they are attached.
constexpr BitmapRow BitmapRows[] = {
    {SquareRootKey, "RACINE2D", "RACINE2U", "RACINE2X"},
    {CubeRootKey, "RACINE3D", "RACINE3U", "RACINE3X"},
    {EConstantKey, "EXPD", "EXPU", "EXPX"},
    {ExpKey, "ED", "EU", "EX"},
    {PowerKey, "XYD", "XYU", "XYX"},
    {PiKey, "PID", "PIU", "PIX"},
    {BackspaceKey, "BACKSPD", "BACKSPU", "BACKSPX"},
    {ConvertLeftToRightKey, "CONV1D", "CONV1U", "CONV1X"},
    {ConvertRightToLeftKey, "CONV2D", "CONV2U", "CONV2X"},
};

// Where a control sits in dialog units, closed: a list's height in the table includes its
// dropped-down part, and closed it is one line high, which the controls laid out under it leave
// room for.
QRect closedPlaceOf(const Control& row) {
    return QRect(row.x, row.y, row.width,
                 row.kind == ControlKind::List ? ClosedListHeight : row.height);
}

// Where a control sits, in pixels. A list whose right end runs under the next control of its row
// ends where that control begins: the decimals list would otherwise hide its arrow under the
// angle list. Nothing else moves.
QRect placeOf(const Control& row, const DialogUnits& units) {
    const QRect closed = closedPlaceOf(row);
    QRect place = units.toPixels(closed.x(), closed.y(), closed.width(), closed.height());
    if (row.kind != ControlKind::List) return place;
    for (const Control& other : controls()) {
        const QRect beside = closedPlaceOf(other);
        if (&other != &row && !other.hidden && beside.left() > closed.left() &&
            beside.intersects(closed)) {
            place.setRight(std::min(place.right(), units.toPixelsX(beside.left()) - 1));
        }
    }
    return place;
}

// While it lives, the application's font is the window's. Qt's text fields lay out their empty
// text in the application's font as they are made, before they take the font of their window:
// made under the window's font, they load no second font, which would cost the first frame about
// as much as the window's own font does. The other windows of the program get the application's
// own font back when it is restored.
class ApplicationFontAs {
  public:
    explicit ApplicationFontAs(const QFont& font) : saved_(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ApplicationFontAs() { QApplication::setFont(saved_); }
    ApplicationFontAs(const ApplicationFontAs&) = delete;
    ApplicationFontAs& operator=(const ApplicationFontAs&) = delete;

  private:
    QFont saved_;
};

bool isReturn(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

CKeypadDlg::CKeypadDlg() : QDialog(nullptr), model_(*this), state_(model_) {
    model_.attach(state_);
    setWindowTitle(toQt(windowCaption()));
    // A fixed frame with the window menu and a minimize box, no maximize box; above the other
    // windows of the desktop, as a system-modal dialog is.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFont(dialogFont());
    // Qt keeps one list of such factories for the program and adds each only once.
    QAccessible::installFactory(selectorAccessible);
    const DialogUnits units(font());
    setFixedSize(units.toPixelsX(172), units.toPixelsY(188));
    useListStyle();
    {
        const ApplicationFontAs windowFont(font());
        createControls(units);
        createWindowMenu(units);
    }
    helpViewer_ = new HelpViewer(this);
    helpViewer_->setContextItems(
        [this](QMenu& menu, std::optional<int> control) { addContextItems(menu, control); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    qApp->installEventFilter(this);
}

CKeypadDlg::~CKeypadDlg() {
    qApp->removeEventFilter(this);
}

bool CKeypadDlg::OnInitDialog() {
    // The icon goes to every window of the program, this one among them; the window system is
    // handed all its sizes, which the first frame can do without.
    new AfterFirstFrame(this, [] { QApplication::setWindowIcon(applicationIcon()); });
    for (const BitmapRow& row : BitmapRows) {
        auto* button = static_cast<CBitmapButton*>(controls_.at(row.control));
        if (!button->LoadBitmaps(QString::fromLatin1(row.normal), QString::fromLatin1(row.pressed),
                                 QString::fromLatin1(row.focused))) {
            return false;
        }
    }
    setUpMainWindow(state_);
    controls_.at(ExitButton)->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget* CKeypadDlg::control(int number) const {
    if (number == WindowControl) return const_cast<CKeypadDlg*>(this);
    const auto found = controls_.find(number);
    return found == controls_.end() ? nullptr : found->second;
}

std::optional<int> CKeypadDlg::controlOf(const QWidget* widget) const {
    if (widget == nullptr || widget->window() != this) return std::nullopt;
    for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
        const auto found = numbers_.find(w);
        if (found != numbers_.end()) return found->second;
    }
    return WindowControl;
}

// ---------------------------------------------------------------------------------------------
// The controls.

void CKeypadDlg::createControls(const DialogUnits& units) {
    QWidget* previousTabStop = nullptr;
    for (const Control& row : controls()) {
        QWidget* widget = createControl(row, units);
        widget->setGeometry(placeOf(row, units));
        if (row.number != NoControlNumber) {
            controls_[row.number] = widget;
            numbers_[widget] = row.number;
        }
        if (row.kind == ControlKind::Label || row.hidden) {
            widget->setFocusPolicy(Qt::NoFocus);
        } else if (row.tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr) setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (row.hidden) widget->hide();
        widget->setAccessibleName(toQt(row.name));
        if (row.kind == ControlKind::Button || row.kind == ControlKind::BitmapButton) {
            widget->setToolTip(toQt(row.name));
        }
    }
}

QWidget* CKeypadDlg::createControl(const Control& row, const DialogUnits& units) {
    const int number = row.number;
    switch (row.kind) {
        case ControlKind::Button:
        case ControlKind::BitmapButton: {
            QPushButton* button = row.kind == ControlKind::BitmapButton
                                      ? new CBitmapButton(toQt(row.caption), this)
                                      : new QPushButton(toQt(row.caption), this);
            // Enter calculates wherever the focus is: no button takes it for itself.
            button->setAutoDefault(false);
            if (number == DefaultButton) button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this, number] { model_.click(number); });
            return button;
        }
        case ControlKind::Edit: {
            if (number == ExpressionField) {
                expressionField_ = new ExpressionEdit(this);
                expressionField_->setEditedHandler([this] { onExpressionEdited(); });
                expressionField_->setClickedHandler([this] { model_.click(ExpressionField); });
                return expressionField_;
            }
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(row.readOnly);
            return edit;
        }
        case ControlKind::List: {
            auto* list = new SelectorList(number, this);
            // Placed, then given its items, then made editable: an editable list not yet placed
            // sizes itself to its longest item, measuring every one, and making the field
            // builds the drop-down view, which then takes the items once rather than twice.
            list->setGeometry(placeOf(row, units));
            list->setModel(new SelectorItems(selectorItems(number), list));
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            // The user's text is the user's: nothing completes it, and leaving the field or
            // pressing Enter in it does not pick the item it happens to match.
            list->setCompleter(nullptr);
            QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
            QObject::disconnect(list->lineEdit(), &QLineEdit::returnPressed, list, nullptr);
            list->setCurrentIndex(-1);
            // The template's height includes the drop-down list; the edit field is one line.
            const int itemHeight = std::max(1, fontMetrics().height());
            list->setMaxVisibleItems(std::max(
                1, (units.toPixelsY(row.height) - units.toPixelsY(ClosedListHeight)) / itemHeight));
            if (row.uppercase) list->setValidator(new CapitalsValidator(list));
            connect(list->lineEdit(), &QLineEdit::textEdited, this,
                    [this, number](const QString& text) {
                        model_.selectorEdited(number, fromQt(text));
                    });
            connect(list, &QComboBox::activated, this, [this, number, list](int index) {
                model_.pick(number, fromQt(list->itemText(index)));
            });
            // The wheel picks items only in the list that has the focus.
            list->installEventFilter(this);
            selectors_[number] = list;
            return list;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(toQt(row.caption), this);
            if (!row.reportsClicks) {
                // The title takes no clicks: they fall through to the window.
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            return label;
        }
    }
    return nullptr;
}

// The window's own menu, standing in for the system menu that the window manager keeps to
// itself: saving the record, the frame's usual commands, then the two items the calculator adds.
// It opens from the small button in the corner of the window, and from the keyboard with F10;
// Alt+Space too where the window manager lets it through, which common desktops do not.
void CKeypadDlg::createWindowMenu(const DialogUnits& units) {
    windowMenu_ = new QMenu(this);
    windowMenu_->addAction(QStringLiteral("Enregistrer la bande…"), this,
                           [this] { chooseRecordFile(); });
    windowMenu_->addSeparator();
    windowMenu_->addAction(QStringLiteral("Réduire"), this, [this] { showMinimized(); });
    windowMenu_->addAction(QStringLiteral("Fermer\tAlt+F4"), this, [this] { close(); });
    const std::string& about = message(MessageId::AboutMenuItem);
    if (!about.empty()) {
        windowMenu_->addSeparator();
        for (const std::string& item : {about, message(MessageId::HelpHint)}) {
            windowMenu_->addAction(toQt(item), this,
                                   [this] { model_.systemCommand(AboutCommand); });
        }
    }

    menuButton_ = new QToolButton(this);
    menuButton_->setGeometry(units.toPixels(6, 57, 12, 9));
    menuButton_->setIcon(pictureIcon(QStringLiteral("abaquin-16")));
    menuButton_->setAutoRaise(true);
    menuButton_->setFocusPolicy(Qt::NoFocus);
    menuButton_->setAccessibleName(QStringLiteral("Menu de la fenêtre"));
    menuButton_->setToolTip(QStringLiteral("Menu de la fenêtre (F10)"));
    connect(menuButton_, &QToolButton::clicked, this, [this] {
        windowMenu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
}

// The file dialog does not block: the window goes on drawing, and the record is written when the
// user has picked a file, if ever.
void CKeypadDlg::chooseRecordFile() {
    auto* dialog = new QFileDialog(this, QStringLiteral("Enregistrer la bande"),
                                   QDir::home().filePath(QStringLiteral("bande.txt")),
                                   QStringLiteral("Texte (*.txt);;Tous les fichiers (*)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        QString error;
        if (saveRecord(path, &error)) return;
        auto* box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Abaquin"),
            QStringLiteral("La bande n'a pas pu être enregistrée dans %1 : %2").arg(path, error),
            QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    dialog->open();
}

bool CKeypadDlg::saveRecord(const QString& path, QString* error) const {
    QString shown = multiLineToQt(expressionField_->text());
    if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('\n'))) shown += QLatin1Char('\n');
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(shown.toUtf8()) >= 0 && file.commit()) {
        return true;
    }
    if (error != nullptr) *error = file.errorString();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Events.

void CKeypadDlg::onFocusChanged(QWidget* now) {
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

std::string CKeypadDlg::expressionFieldText() const {
    return expressionField_->widgetText();
}

void CKeypadDlg::onExpressionEdited() {
    const std::string& text = expressionField_->text();
    model_.expressionEdited(expressionField_->lastLine(), !text.empty());
}

void CKeypadDlg::copy() {
    copyFrom(QApplication::focusWidget());
}

void CKeypadDlg::copyFrom(QWidget* field) {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(field)) text = line->selectedText();
    if (field == expressionField_ && expressionField_->textCursor().hasSelection()) {
        // Through the field's own copy, which joins the record's soft breaks back.
        expressionField_->copy();
        return;
    }
    if (text.isEmpty()) text = static_cast<QLineEdit*>(control(ResultField))->text();
    QGuiApplication::clipboard()->setText(text);
}

void CKeypadDlg::copyResultWithoutSeparators() {
    QString text = static_cast<QLineEdit*>(control(ResultField))->text();
    text.remove(QLatin1Char(GroupSeparator));
    QGuiApplication::clipboard()->setText(text.trimmed());
}

void CKeypadDlg::addContextItems(QMenu& menu, std::optional<int> number) {
    if (number != ResultField && number != ExpressionField) return;
    // The field clicked on is the one whose selection counts; the focus stays where it was.
    menu.addAction(QStringLiteral("Copier"), this, [this, number] { copyFrom(control(*number)); });
    if (number == ExpressionField) {
        menu.addAction(QStringLiteral("Coller"), this, [this] {
            if (model_.focus(ExpressionField)) return;
            expressionField_->setFocus(Qt::OtherFocusReason);
            expressionField_->paste();
        });
    }
    menu.addAction(QStringLiteral("Copier sans séparateurs"), this,
                   [this] { copyResultWithoutSeparators(); });
    menu.addSeparator();
}

bool CKeypadDlg::routeKeystroke(const QKeyEvent& key) {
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
        QApplication::sendEvent(expressionField_, &again);
    }
    return true;
}

void CKeypadDlg::reject() {
    model_.requestExit();
}

void CKeypadDlg::closeEvent(QCloseEvent* event) {
    if (closed()) {
        event->accept();
        return;
    }
    event->ignore();
    model_.requestExit();
}

void CKeypadDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Once set, even back to what it was while the controls were made, the application's font
    // no longer follows the desktop's by itself: the program's other windows (menus, message
    // boxes, the help viewer) take the desktop's new font here.
    if (event->type() == QEvent::ThemeChange)
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

bool CKeypadDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || closed()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (widget->window() != this) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (isReturn(key)) {
                model_.pressKey(Key::Enter);
                return true;
            }
            if (key->matches(QKeySequence::Copy)) {
                copy();
                return true;
            }
            if (routeKeystroke(*key)) return true;
            if (key->key() == Qt::Key_F1) {
                model_.pressKey(Key::F1);
                return true;
            }
            if (key->key() == Qt::Key_F10 ||
                (key->key() == Qt::Key_Space && key->modifiers() == Qt::AltModifier)) {
                windowMenu_->popup(mapToGlobal(menuButton_->geometry().bottomLeft()));
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            const std::optional<int> target = controlOf(widget);
            if (!target) break;
            model_.rightClick(*target);
            return true;
        }
        case QEvent::Wheel: {
            if (qobject_cast<QComboBox*>(widget) != nullptr && !widget->hasFocus() &&
                !widget->isAncestorOf(QApplication::focusWidget())) {
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto found = numbers_.find(widget);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (found != numbers_.end() && qobject_cast<QLabel*>(widget) != nullptr &&
                mouse->button() == Qt::LeftButton &&
                widget->rect().contains(mouse->position().toPoint())) {
                model_.click(found->second);
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The model's view.

void CKeypadDlg::showText(int control, const std::string& text) {
    if (const auto found = selectors_.find(control); found != selectors_.end()) {
        found->second->setEditText(toQt(text));
        return;
    }
    auto* field = qobject_cast<QLineEdit*>(this->control(control));
    if (field == nullptr) return;
    field->setText(toQt(text));
    field->setCursorPosition(0);
}

void CKeypadDlg::showRecord(const std::string& text, std::size_t unchangedPrefix) {
    expressionField_->showText(text, unchangedPrefix);
    expressionCaretToEnd();
}

void CKeypadDlg::writeExpression(const std::string& text) {
    expressionField_->writeText(text);
    expressionCaretToEnd();
}

void CKeypadDlg::showPickedItem(int selector, std::string_view) {
    // The list shows the item already; its text is selected, so typing replaces it.
    if (const auto found = selectors_.find(selector); found != selectors_.end()) {
        found->second->lineEdit()->selectAll();
    }
}

std::string_view CKeypadDlg::expressionLastLine() const {
    return expressionField_->lastLine();
}

void CKeypadDlg::expressionCaretToEnd() {
    QTextCursor cursor = expressionField_->textCursor();
    cursor.movePosition(QTextCursor::End);
    expressionField_->setTextCursor(cursor);
    expressionField_->ensureCursorVisible();
}

void CKeypadDlg::giveFocus(int number) {
    if (QWidget* widget = control(number)) widget->setFocus(Qt::OtherFocusReason);
}

void CKeypadDlg::beep() {
    QApplication::beep();
}

void CKeypadDlg::openQuestion(const std::string& text) {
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

void CKeypadDlg::closeWindow() {
    helpViewer_->closeAll();
    close();
}

void CKeypadDlg::openAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

bool CKeypadDlg::showHelp(const HelpRequest& request) {
    QWidget* window = request.control ? control(*request.control) : nullptr;
    return helpViewer_->htmlHelp(window, request);
}

}  // namespace abaquin
