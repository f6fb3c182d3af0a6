// The help viewer: what the platform's help entry point does for the window, with help content
// of our own shipped inside the program (the resource folder ":/help/").
//
// Three commands: a popup text beside a control (the F1 key), a one-item context menu that
// offers that popup (a right click), and a page of the help shown in a viewer window of its own
// that leaves the calculator usable. The files are read on the first request, not at start.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ui/window_requests.h"

class QLabel;
class QMenu;
class QTextBrowser;
class QWidget;

namespace abaquin {

// Where a window of `size` (its frame) goes beside `calculator` (its frame), within `room` (the
// screen's free area): right of it, else left, below or above, the first place where it covers
// nothing of the calculator (giving up to a third of its width or height for that), else where
// it covers the least; always wholly within `room`, made smaller if it cannot fit. Returns the
// frame's place.
QRect placeBeside(const QRect& room, const QRect& calculator, QSize size);

class HelpViewer : public QObject {
  public:
    explicit HelpViewer(QWidget* owner);
    // The viewer's page window has no parent, so that it stays beside the calculator rather than
    // above it; it goes with the calculator all the same.
    ~HelpViewer() override;

    // Shows what the window's help operation asks for. `window` is the widget of
    // request.control, nullptr for none. True when something was shown.
    bool show(QWidget* window, const HelpRequest& request);

    // The popup text that is showing, empty for none; the location the viewer shows and the
    // topic it was opened at, empty while it is closed.
    QString popupShown() const;
    QString pageShown() const;

    void closePopup();
    void closeAll();

    // Puts the control's own items (copy, paste) in its context menu, above the help item.
    void setContextItems(std::function<void(QMenu& menu, std::optional<int> control)> items) {
        contextItems_ = std::move(items);
    }

  protected:
    // Escape and Ctrl+W close the page window, wherever its focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* makePageWindow();
    void placePageWindow();
    bool showPopup(QWidget* window, std::optional<int> control);
    bool showContextMenu(QWidget* window, std::optional<int> control);
    bool displayTopic(const std::string& location, int data);
    // The popup texts by topic, read from the help file the first time they are needed.
    const std::map<int, std::string>& popupTexts();
    QString popupText(std::optional<int> control);

    QWidget* owner_;
    std::optional<std::map<int, std::string>> popupTexts_;
    QPointer<QLabel> popup_;
    QPointer<QWidget> viewer_;
    QTextBrowser* browser_ = nullptr;
    QString pageShown_;
    std::function<void(QMenu&, std::optional<int>)> contextItems_;
};

}  // namespace abaquin
