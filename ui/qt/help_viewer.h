// The help viewer: what the platform's help entry point does for the window, with help content
// of our own shipped inside the program (the resource folder ":/help/").
//
// Three commands: a popup text beside a control (the F1 key), a one-item context menu that
// offers that popup (a right click), and a page of the help shown in a viewer window of its own
// that leaves the calculator usable. The files are read on the first request, not at start.
#pragma once

#include <QObject>
#include <QPointer>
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

class HelpViewer : public QObject {
  public:
    explicit HelpViewer(QWidget* owner);
    // The viewer's page window has no parent, so that it stays beside the calculator rather than
    // above it; it goes with the calculator all the same.
    ~HelpViewer() override;

    // `window` is the widget of request.control, nullptr for none. True when something was shown.
    bool htmlHelp(QWidget* window, const HelpRequest& request);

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

  private:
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
