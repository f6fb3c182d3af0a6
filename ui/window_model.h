// The calculator's window without a toolkit: its rules written once for both of its views.
//
// The model holds what the window is beyond its widgets: which control has the focus and what a
// focus change runs, where Enter goes, the expression field's last line (the typed line), the
// caret rule of that field, the open question, the about box, help requests and whether the
// window is closed. A view (the headless window of abaquin-cli and the tests, or the Qt dialog)
// turns its input into the model's actions below and shows what the model hands it through
// ModelView; it keeps no rule of its own. The engine writes to the model through Display and
// asks for the window's own services (question, about box, help, closing) through
// WindowRequests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "core/engine_state.h"
#include "ui/event_table.h"
#include "ui/user_actions.h"

namespace abaquin {

// The text after the last line break, found from the end: the record can be megabytes long.
std::string_view lastLineOf(std::string_view text);

// What a view shows of the model. Texts are Windows-1252.
class ModelView {
  public:
    virtual ~ModelView() = default;

    // The status line, the result and memory fields, a selector's edit text.
    virtual void showText(int control, const std::string& text) = 0;
    // The expression record from the engine: its first `unchangedPrefix` bytes are those of the
    // record shown last through this call, unless the field was written or edited since.
    virtual void showRecord(const std::string& text, std::size_t unchangedPrefix) = 0;
    // Any other text for the expression field.
    virtual void writeExpression(const std::string& text) = 0;
    // The user picked `item` of `selector`: its edit field shows it, all selected, as a focused
    // list shows its text; in a list that takes typing, typing then replaces it.
    virtual void showPickedItem(int selector, std::string_view item) = 0;
    virtual void expressionCaretToEnd() = 0;
    // Selects the character `fromEnd` characters before the end of the expression field.
    virtual void selectExpressionChar(std::size_t fromEnd) = 0;
    // The expression field's last line (the typed line), read only when Enter needs it: the
    // record can be megabytes on one line, too long to copy at every key. It holds until the
    // field next changes.
    virtual std::string_view expressionLastLine() const = 0;
    // The text of a selector's edit field as the user left it, read only when Enter needs it.
    virtual std::string selectorText(int selector) const = 0;
    // The keyboard focus goes to `control` because the model says so, not because the user
    // moved it; a view without widgets has nothing to do.
    virtual void giveFocus(int control) = 0;
    virtual void beep() = 0;
    virtual void openQuestion(const std::string& text) = 0;
    virtual void closeWindow() = 0;
    virtual void openAboutBox() = 0;
    // Shows a help request; true when the viewer showed something.
    virtual bool showHelp(const HelpRequest& request) = 0;
};

// Sees what the model does, besides its view: for tracing, scripts and tests.
class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    virtual void eventRaised(const Event&) {}
    virtual void beeped() {}
    virtual void helpRequested(const HelpRequest&) {}
};

class WindowModel : public Display, public WindowRequests {
  public:
    explicit WindowModel(ModelView& view) : view_(view) {}
    WindowModel(const WindowModel&) = delete;
    WindowModel& operator=(const WindowModel&) = delete;

    // The state whose operations the window's events run; set once, before the first event.
    void attach(EngineState& state) { state_ = &state; }
    void addObserver(WindowObserver& observer) { observers_.push_back(&observer); }
    void removeObserver(const WindowObserver& observer);

    // The user's actions, as a view reports them. Those a script can ask for are refused, with
    // the reason, when the real window would not let them happen.
    // A click: a push button or a label reporting clicks, or the expression field.
    EventError click(int control);
    // The focus moved by the keyboard or the platform (Tab, a mouse press, the window manager).
    EventError focus(int control);
    // One keystroke (a character, or 0x08 for Backspace), routed as routeKeystroke says. When
    // `typeIntoFocus` comes back true the view types it into the field that has the focus now,
    // as its toolkit does, and reports the change: a character typed on a key has moved the
    // focus into the expression field, caret at the end, as a click there does. Otherwise the
    // model has taken it (Backspace as the backspace key).
    struct Keystroke {
        EventError refused;
        bool typeIntoFocus = false;
    };
    Keystroke keystroke(std::string_view typed);
    // A paste (Ctrl+V, Shift+Insert) goes where typing goes, as routePaste says: into the focused
    // field when it takes typing, otherwise into the expression field, which it moves the focus
    // to as a typed character does. `typeIntoFocus` as for a keystroke.
    Keystroke paste();
    // The user changed the expression field: its last line and whether any text is left. The
    // event carries only the end of the line that the keyboard operations read.
    void expressionEdited(std::string_view lastLine, bool holdsText);
    // The user changed a selector's edit text.
    void selectorEdited(int selector, const std::string& text);
    // The user picked an item of a selector (the view has written it into the edit field).
    EventError pick(int selector, std::string_view item);
    // While the question is open, Enter and Escape answer it with its default, "Non".
    EventError refuseKey(Key key) const;
    EventError pressKey(Key key);
    EventError rightClick(int control);  // WindowControl for the background
    EventError answer(bool yes);
    // The close box or Alt+F4.
    void requestExit();
    // An item of the window menu.
    void systemCommand(int command);

    int focusedControl() const { return focused_; }
    const std::optional<std::string>& question() const { return question_; }
    bool closed() const { return closed_; }
    int aboutBoxesOpened() const { return aboutBoxes_; }
    EventError refuseWhileModal() const;

    // Display.
    void setExpressionField(const std::string& text) override;
    void updateExpressionField(const std::string& text, std::size_t unchangedPrefix) override;
    void setStatusLine(const std::string& text) override;
    void setResultField(const std::string& text) override;
    void setMemoryField(const std::string& text) override;
    void setSelectorText(int control, const std::string& text) override;
    void beep() override;
    void writeExpressionField(const std::string& text) override;
    void caretToEnd() override;
    void selectInExpressionField(std::size_t fromEnd) override;
    void focusExpressionField() override;

    // WindowRequests.
    void askYesNo(const std::string& text, std::function<void(bool yes)> answered) override;
    void closeWindow() override;
    void openAboutBox() override;
    bool htmlHelp(const HelpRequest& request) override;

  private:
    void moveFocus(int control);
    // A character typed or a text pasted where the focus takes none: the expression field takes
    // the focus, caret at the end, as a click there does.
    Keystroke intoExpressionField();
    void endTypedRate();
    void learnExpression(const std::string& text);
    void raise(EventKind kind, int control, std::string text = {});
    void run(Event event);
    // A field's text written while an event runs is held, and shown when the event ends or
    // before anything else reaches the view, so that only the field's last text of the event is
    // written: replaying a typed line of 50,000 terms writes the result field at each term, and
    // a toolkit's line edit lays its text out again at every write.
    void showField(int control, const std::string& text);
    void showHeldTexts();
    // The view, once the held texts are shown, so that it sees everything in order.
    ModelView& view();

    ModelView& view_;
    EngineState* state_ = nullptr;
    std::vector<WindowObserver*> observers_;
    int focused_ = ExitButton;  // first in the tab order
    // Whether the expression field holds any text, as last written or edited: what the engine
    // needs of the field travels with the events.
    bool holdsText_ = false;
    std::optional<std::string> question_;
    std::function<void(bool)> answered_;
    bool closed_ = false;
    int aboutBoxes_ = 0;
    int raising_ = 0;  // events being raised, one inside another
    std::vector<std::pair<int, std::string>> heldTexts_;
};

}  // namespace abaquin
