// The output interface between the engine and a window.
//
// The engine never touches a window directly: every text it shows goes through Display, which
// the window model (ui/window_model.h) implements once for both of its views, and the engine
// tests with a fake. It is output only: what the engine needs from the window (the typed line,
// a selector's text) comes with the event that runs the operation. The engine's output
// operations (ops/output.h) are written over it.
#pragma once

#include <cstddef>
#include <string>

namespace abaquin {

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

    // Sets the field's text with the caret at its end; unlike showExpression it leaves the
    // input state alone.
    virtual void writeExpressionField(const std::string& text) = 0;
    virtual void caretToEnd() = 0;
    // Selects the character that stands `fromEnd` characters before the end of the expression
    // field (1 for the last one), so that what the user types next replaces it.
    virtual void selectInExpressionField(std::size_t fromEnd) = 0;
    // Gives the expression field the keyboard focus; when it did not have it, the field's
    // focus-gained operation runs before this returns.
    virtual void focusExpressionField() = 0;
};

}  // namespace abaquin
