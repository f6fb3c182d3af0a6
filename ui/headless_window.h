// The window model's view without a toolkit: the texts of the fields with their selections, kept
// as data. It stands in for the widgets of the real window, editing a field as a text field does
// (typing at the caret, backspace, a paste), and hands every action to the window model
// (ui/window_model.h), which holds the window's rules for both views. abaquin-cli and the tests
// drive it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "ui/window_model.h"

namespace abaquin {

class HeadlessWindow : public ModelView {
  public:
    HeadlessWindow() : model_(*this) {}
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    WindowModel& model() { return model_; }
    const WindowModel& model() const { return model_; }

    // The user's actions. Texts are Windows-1252.
    EventError click(int control) { return model_.click(control); }
    EventError focus(int control);           // as by the Tab key
    EventError type(std::string_view text);  // one character at a time; 0x08 is backspace
    // The text arrives at once, replacing the selection, as a paste does: one change of the
    // field, so only its last character is tested. It goes where typing would (routePaste).
    EventError paste(std::string_view text);
    EventError pressKey(Key key) { return model_.pressKey(key); }
    EventError select(int selector, std::string_view item) { return model_.pick(selector, item); }
    EventError rightClick(int control) { return model_.rightClick(control); }
    EventError answer(bool yes) { return model_.answer(yes); }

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
    int focusedControl() const { return model_.focusedControl(); }
    const std::optional<std::string>& question() const { return model_.question(); }
    bool closed() const { return model_.closed(); }
    int aboutBoxesOpened() const { return model_.aboutBoxesOpened(); }

    // ModelView.
    void showText(int control, const std::string& text) override;
    // Rewrites only what follows the unchanged prefix, when the field still holds the record
    // last shown.
    void showRecord(const std::string& text, std::size_t unchangedPrefix) override;
    void writeExpression(const std::string& text) override;
    void showPickedItem(int selector, std::string_view item) override;
    void expressionCaretToEnd() override;
    void selectExpressionChar(std::size_t fromEnd) override;
    std::string_view expressionLastLine() const override;
    std::string selectorText(int selector) const override { return field(selector).text; }
    // Without widgets there is no focus to hand over, no sound and nothing to open or close: the
    // model keeps the focus, the question and the closed state, and observers see the beeps.
    void giveFocus(int) override {}
    void beep() override {}
    void openQuestion(const std::string&) override {}
    void closeWindow() override {}
    // With no window to show, the about box closes at once.
    void openAboutBox() override {}
    // There is no viewer, so nothing is shown.
    bool showHelp(const HelpRequest&) override { return false; }

  private:
    void typeCharacter(std::string_view keystroke);
    void reportEdit(const TextField& field);
    TextField& fieldOf(int control) { return fields_[control]; }

    WindowModel model_;
    std::map<int, TextField> fields_;
    // The expression field holds the record last given to showRecord: nothing else has written
    // or typed into it since.
    bool recordShown_ = false;
};

}  // namespace abaquin
