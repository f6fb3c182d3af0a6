// The main window without a toolkit: the texts of its fields, the focus, the beeps, the open
// question and the help requests, kept as data. It implements Display for the engine, and takes
// the user's actions (click, focus, typing, keys, selections, right clicks, answers) as the real
// window would, raising the same events through the event table. abaquin-cli and the tests
// drive it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/engine_state.h"
#include "ops/output.h"
#include "ui/event_table.h"
#include "ui/script/script_player.h"
#include "ui/user_actions.h"

namespace abaquin {

class HeadlessWindow : public Display {
  public:
    // The state whose operations the window's events run; set once, before the first event.
    void attach(EngineState& state) { state_ = &state; }

    // Sees every event just before it runs; for tracing and tests.
    void observeEvents(std::function<void(const Event&)> observer) {
        observer_ = std::move(observer);
    }

    // Display.
    void setExpressionField(const std::string& text) override;
    // Rewrites only what follows the unchanged prefix, when the field still holds the text last
    // given here.
    void updateExpressionField(const std::string& text, std::size_t unchangedPrefix) override;
    void setStatusLine(const std::string& text) override;
    void setResultField(const std::string& text) override;
    void setMemoryField(const std::string& text) override;
    void setSelectorText(int control, const std::string& text) override;
    void beep() override;
    void askYesNo(const std::string& text, std::function<void(bool yes)> answered) override;
    void closeWindow() override;
    // Counts the about boxes opened; with no window to show, each closes at once.
    void openAboutBox() override { ++aboutBoxes_; }
    int aboutBoxesOpened() const { return aboutBoxes_; }
    // Records the request; there is no viewer, so nothing is shown.
    bool htmlHelp(const HelpRequest& request) override;
    std::string readLastExpressionLine() override;
    int expressionFieldLength() override;
    void writeExpressionField(const std::string& text) override;
    void caretToEnd() override;
    void focusExpressionField() override;

    // The user's actions. Texts are Windows-1252.
    EventError click(int control);
    EventError focus(int control);           // as by the Tab key
    EventError type(std::string_view text);  // one character at a time; 0x08 is backspace
    // The text arrives in the focused field at once, replacing the selection, as a paste does:
    // one change of the field, so only its last character is tested.
    EventError paste(std::string_view text);
    EventError pressKey(Key key);
    EventError select(int selector, std::string_view item);
    EventError rightClick(int control);  // WindowControl for the background
    EventError answer(bool yes);

    // The window as data.
    struct TextField {
        std::string text;
        // The selection runs from `anchor` to `caret`; they are equal when nothing is selected.
        std::size_t anchor = 0;
        std::size_t caret = 0;
        int selectedItem = -1;  // lists only: the index of the selected item, -1 for none
    };
    // The fields 1019, 1046, 1071, 1066 and the edit fields of the seven selectors.
    const TextField& field(int control) const;
    int focusedControl() const { return focused_; }
    const std::optional<std::string>& question() const { return question_; }
    bool closed() const { return closed_; }
    // The beeps since the previous call.
    int takeBeeps();
    // The latest help request since the previous call.
    std::optional<HelpRequest> takeHelpRequest();

  private:
    EventError refuseWhileModal() const;
    void moveFocus(int control, bool byTab);
    void typeCharacter(std::string_view keystroke);
    void raise(EventKind kind, int control, std::string text = {});
    TextField& fieldOf(int control);

    EngineState* state_ = nullptr;
    std::function<void(const Event&)> observer_;
    std::map<int, TextField> fields_;
    int focused_ = 2;  // the "Exit" button, first in the tab order
    int beeps_ = 0;
    int aboutBoxes_ = 0;
    std::optional<std::string> question_;
    std::function<void(bool)> answered_;
    bool closed_ = false;
    std::optional<HelpRequest> helpRequest_;
    // The expression field holds the text last given to updateExpressionField: nothing else has
    // written or typed into it since.
    bool expressionShown_ = false;
};

// One calculator: a headless window and its engine state, wired together and set up. It plays
// event scripts for abaquin-cli.
class HeadlessCalculator : public ScriptTarget {
  public:
    HeadlessCalculator();
    HeadlessCalculator(const HeadlessCalculator&) = delete;
    HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

    HeadlessWindow& window() { return window_; }
    EngineState& state() { return state_; }

    // ScriptTarget.
    EventError click(int control) override { return window_.click(control); }
    EventError focus(int control) override { return window_.focus(control); }
    EventError type(std::string_view text) override { return window_.type(text); }
    EventError pressKey(Key key) override { return window_.pressKey(key); }
    EventError select(int selector, std::string_view item) override {
        return window_.select(selector, item);
    }
    EventError rightClick(int control) override { return window_.rightClick(control); }
    EventError answer(bool yes) override { return window_.answer(yes); }
    WindowView show() override;
    const EngineState& state() const override { return state_; }

  private:
    HeadlessWindow window_;  // before state_, which keeps a reference to it
    EngineState state_;
};

}  // namespace abaquin
