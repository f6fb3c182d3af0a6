/*
 * Two ways in, the corner button's click and the keyboard request, meet in `open`, which fills the
 * menu if need be and pops it up at a screen position. The items act on `window_` directly or
 * through the callbacks given at construction. Saving runs from the menu item to a file dialog,
 * then to `saveRecord`, whose failure text ends in a warning box. Whether the window is on top is
 * read from its own flags, not from a copy kept here.
 */
#include "ui/qt/window_menu.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolButton>
#include <cerrno>
#include <utility>

#include "core/messages.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/window_settings.h"
#include "ui/system_errors.h"

namespace abaquin {

WindowMenu::WindowMenu(QWidget* window, const DialogUnits& units,
                       std::function<std::string()> record, std::function<void()> about)
    : QMenu(window), window_(window), record_(std::move(record)), about_(std::move(about)) {
    makeButton(units);
}

void WindowMenu::fill() {
    if (filled_) return;
    filled_ = true;
    addItems();
}

void WindowMenu::open(QPoint place) {
    fill();
    popup(place);
}

void setKeptOnTop(QWidget& window, bool onTop) {
    // Without this return, a call that changes nothing would still hide the window and show it
    // again.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Read before the flag changes, since the change hides the window; one not yet shown stays
    // hidden.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A window whose flags change is hidden by the toolkit until it is shown again.
    if (shown) window.show();
}

void WindowMenu::addOnTopItem() {
    QAction* onTop = addAction(QStringLiteral("Toujours au premier plan"));
    onTop->setCheckable(true);
    // The item shows what the window does now, whoever changed it.
    connect(this, &QMenu::aboutToShow, onTop, [this, onTop] {
        onTop->setChecked(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    });
    // `triggered` comes only from the user's choice, not from the `setChecked` above, so opening
    // the menu writes no setting.
    connect(onTop, &QAction::triggered, this, [this](bool checked) {
        setKeptOnTop(*window_, checked);
        keepOnTop(checked);
    });
}

void WindowMenu::addItems() {
    addAction(QStringLiteral("Enregistrer la bande…"), this, [this] { chooseRecordFile(); });
    addSeparator();
    addAction(QStringLiteral("Réduire"), this, [this] { window_->showMinimized(); });
    addOnTopItem();
    // The text after the tab is shown in the shortcut column and binds no key.
    addAction(QStringLiteral("Fermer\tAlt+F4"), this, [this] { window_->close(); });
    const std::string& aboutItem = message(MessageId::AboutMenuItem);
    if (!aboutItem.empty()) {
        addSeparator();
        for (const std::string& item : {aboutItem, message(MessageId::HelpHint)}) {
            addAction(toQt(item), this, about_);
        }
    }
}

void WindowMenu::offerPreviousRecord(std::function<void()> take) {
    fill();
    // After `fill`, index 0 is the save item and index 1 the separator, so the new item lands
    // between them.
    auto* item = new QAction(QStringLiteral("Reprendre la bande précédente"), this);
    // Beside the other item about the record, at the top.
    insertAction(actions().value(1), item);
    // Deletion waits for the event loop, so the item is hidden at once, and `take` is still alive
    // when it runs.
    connect(item, &QAction::triggered, this, [item, take = std::move(take)] {
        item->setVisible(false);
        item->deleteLater();
        take();
    });
}

void WindowMenu::makeButton(const DialogUnits& units) {
    button_ = new QToolButton(window_);
    button_->setGeometry(units.toPixels(6, 57, 12, 9));
    button_->setIcon(pictureIcon(QStringLiteral("abaquin-16")));
    button_->setAutoRaise(true);
    // A click on the button leaves the keyboard focus where it was.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAccessibleName(QStringLiteral("Menu de la fenêtre"));
    button_->setToolTip(QStringLiteral("Menu de la fenêtre (F10)"));
    connect(button_, &QToolButton::clicked, this,
            [this] { open(button_->mapToGlobal(QPoint(0, button_->height()))); });
}

void WindowMenu::openFromKeyboard() {
    // The geometry is relative to `window_`, the button's parent, so `window_` maps it to the
    // screen.
    open(window_->mapToGlobal(button_->geometry().bottomLeft()));
}

void WindowMenu::chooseRecordFile() {
    auto* dialog = new QFileDialog(window_, QStringLiteral("Enregistrer la bande"),
                                   QDir::home().filePath(QStringLiteral("bande.txt")),
                                   QStringLiteral("Texte (*.txt);;Tous les fichiers (*)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // `record_` is called only once a path is chosen, so the file gets the record as it stands
    // then.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        QString error;
        if (saveRecord(path, &error)) return;
        auto* box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Abaquin"),
            QStringLiteral("La bande n'a pas pu être enregistrée dans %1 : %2").arg(path, error),
            QMessageBox::Ok, window_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    dialog->open();
}

bool WindowMenu::saveRecord(const QString& path, QString* error) const {
    QString shown = multiLineToQt(record_());
    // "12" becomes "12\n", "12\n" stays as it is, and an empty record gives an empty file.
    if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('\n'))) shown += QLatin1Char('\n');
    const QByteArray bytes = shown.toUtf8();
    QSaveFile file(path);
    // Qt words its reasons in English: the reason is taken from errno, which the call that
    // failed sets last (Qt itself reads it so after a failed open). Where it says nothing, Qt's
    // text is all there is.
    errno = 0;
    // The order matters: `commit` puts the new file in place, so a failed open or a short write
    // stops before it and an existing file keeps its content.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return true;
    }
    // Copied first, since building the message below may itself change errno.
    const int reason = errno;
    if (error != nullptr) {
        *error = reason != 0 ? QString::fromStdString(frenchReason(reason)) : file.errorString();
    }
    return false;
}

}  // namespace abaquin
