// The output interface between the engine and a window.
//
// The engine never touches a window directly: every text it shows goes through Display, which
// each front end implements once (the Qt dialog, the headless window of abaquin-cli and the
// tests). The engine's output operations (ops/output.h) are written over it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace abaquin {

// A request to the help viewer, with the arguments of the platform's help entry point: the
// window it concerns (none for a page opened on its own), a place in the help file, a command
// and its data value (HH_* in ui/context_help.h).
struct HelpRequest {
    std::optional<int> control;
    std::string location;
    int command = 0;
    int data = 0;

    bool operator==(const HelpRequest&) const = default;
};

class Display {
  public:
    virtual ~Display() = default;

    // Set the expression field's text, clear any selection, caret after the last character,
    // scrolled into view.
    virtual void setExpressionField(const std::string& text) = 0;
    // The same, told that the first `unchangedPrefix` bytes of `text` are those of the text last
    // given here: a window holding a long record rewrites only the rest (usually an append).
    virtual void updateExpressionField(const std::string& text, std::size_t unchangedPrefix) {
        static_cast<void>(unchangedPrefix);
        setExpressionField(text);
    }
    virtual void setStatusLine(const std::string& text) = 0;
    virtual void setResultField(const std::string& text) = 0;
    virtual void setMemoryField(const std::string& text) = 0;
    // The edit text of a selector (1027, 1052, 1055, 1059, 1063, 1064, 1065).
    virtual void setSelectorText(int control, const std::string& text) = 0;
    virtual void beep() = 0;
    // Opens a modal yes/no question; `answered` runs with the choice once the user has made it
    // (at once on a real window, on the next `answer` event in a script).
    virtual void askYesNo(const std::string& text, std::function<void(bool yes)> answered) = 0;
    // Closes the window for good; the program ends once the event that asked for it returns.
    virtual void closeWindow() = 0;
    // Opens the about box; the window takes no other input until it is closed.
    virtual void openAboutBox() = 0;
    // Hands a request to the help viewer; true when the viewer showed something.
    virtual bool htmlHelp(const HelpRequest& request) = 0;

    // The expression field as a text field.
    virtual std::string readLastExpressionLine() = 0;
    virtual int expressionFieldLength() = 0;
    // Sets the field's text with the caret at its end; unlike showExpression it leaves the
    // input state alone.
    virtual void writeExpressionField(const std::string& text) = 0;
    virtual void caretToEnd() = 0;
    // Gives the expression field the keyboard focus; when it did not have it, the field's
    // focus-gained operation runs before this returns.
    virtual void focusExpressionField() = 0;
};

}  // namespace abaquin
