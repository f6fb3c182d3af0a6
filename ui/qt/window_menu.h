// The window's own menu, standing in for the system menu that the window manager keeps to
// itself: saving the record as a tape, the frame's usual commands, then the two items the
// calculator adds. It opens from the small button in the corner of the window, and from the
// keyboard with F10; Alt+Space too where the window manager lets it through, which common
// desktops do not.
#pragma once

#include <QMenu>
#include <functional>
#include <string>

class QToolButton;

namespace abaquin {

class DialogUnits;

// Puts `window` above the other windows of the desktop, or among them.
void setKeptOnTop(QWidget& window, bool onTop);

class WindowMenu : public QMenu {
  public:
    // The menu of `window`, with its button placed in `units`. `record` gives the record to save,
    // Windows-1252 with "\r\n" line breaks; `about` runs the calculator's two items.
    WindowMenu(QWidget* window, const DialogUnits& units, std::function<std::string()> record,
               std::function<void()> about);

    // Adds the items, the first time only. The menu is made empty, and the items are added when
    // it first opens or is first asked for them: the window's first frame shows only the button.
    void fill();

    // Adds "Reprendre la bande précédente", which runs `take` and goes away.
    void offerPreviousRecord(std::function<void()> take);

    // Opens below the button, as F10 does.
    void openFromKeyboard();

    // Writes the whole record into the file at `path` as UTF-8 text; the file is replaced only
    // once it is written in full. False, with the reason in `error` (in French for the common
    // failures), when it cannot be written.
    bool saveRecord(const QString& path, QString* error = nullptr) const;

  private:
    void addItems();
    // "Toujours au premier plan", checked while the window stays above the others; the choice
    // is kept for the next run.
    void addOnTopItem();
    void makeButton(const DialogUnits& units);
    // The file dialog does not block: the window goes on drawing, and the record is written when
    // the user has picked a file, if ever.
    void chooseRecordFile();
    void open(QPoint place);

    QWidget* window_;
    QToolButton* button_ = nullptr;
    std::function<std::string()> record_;
    std::function<void()> about_;
    bool filled_ = false;
};

}  // namespace abaquin
