// Plays event scripts against the real window: each action is performed as widget input (mouse
// presses and releases on the buttons, keys typed to the focused field, items picked from an
// open list with the keyboard, the question answered through its buttons) and every `show`
// reads the fields back from the widgets.
#pragma once

#include <QPoint>
#include <QString>

#include "ui/script/script_player.h"
#include "ui/script/window_recorder.h"

class QWidget;

namespace abaquin {

class KeypadDialog;

class WidgetScript : public ScriptTarget {
  public:
    explicit WidgetScript(KeypadDialog& window);

    EventError click(int control) override;
    EventError focus(int control) override;
    EventError type(std::string_view text) override;
    EventError pressKey(Key key) override;
    EventError select(int selector, std::string_view item) override;
    EventError rightClick(int control) override;
    EventError answer(bool yes) override;
    WindowView show() override;
    const EngineState& state() const override;

  private:
    EventError refuseWhileModal() const;
    // A click or key closes the popups that are open, as it would on the screen, and reaches
    // the calculator's window, which a real user would click first if another window had
    // become active.
    void closePopups();
    void sendKey(int key, const QString& text);
    // One character typed on the keyboard, 0x08 as Backspace.
    void typeKey(std::string_view character);

    KeypadDialog& window_;
    WindowRecorder recorder_;
};

// Closes whatever help popup, context menu or window menu is open, as a click elsewhere would.
void closePopups(KeypadDialog& window);

// A left click at `position` inside `widget`: the press moves the focus as the platform's own
// clicks do, then press and release reach the widget.
void clickWidget(QWidget* widget, QPoint position);

}  // namespace abaquin
