/*
 * Keeps each field's text and selection in a map and edits them as plain strings. User actions go
 * to the window model first, which may refuse them; accepted typing or pasting changes the focused
 * field and reports the new text back. The model in turn writes to the fields through the show
 * functions. The flag recordShown_ links the two directions: it tells showRecord whether the
 * expression field still holds what it last wrote.
 */
#include "ui/headless_window.h"

#include <algorithm>

#include "core/codepage.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

void caretAtEnd(HeadlessWindow::TextField& field) {
    field.anchor = field.caret = field.text.size();
}

}  // namespace

void HeadlessWindow::showText(int control, const std::string& text) {
    TextField& field = fieldOf(control);
    field.text = text;
    // Other fields keep their old anchor and caret, which may now lie beyond a shorter text; the
    // editing functions clamp them for that reason.
    if (isSelector(control)) caretAtEnd(field);
}

void HeadlessWindow::showRecord(const std::string& text, std::size_t unchangedPrefix) {
    TextField& field = fieldOf(ExpressionField);
    if (recordShown_ && unchangedPrefix <= field.text.size()) {
        // With "12+3" in the field, the text "12+45" and a prefix of 3, only "3" is replaced, by
        // "45". The prefix must not exceed the new text's length either, or replace throws
        // std::out_of_range.
        field.text.replace(unchangedPrefix, std::string::npos, text, unchangedPrefix);
        caretAtEnd(field);
    } else {
        writeExpression(text);
    }
    // Has to come last, because writeExpression clears the flag.
    recordShown_ = true;
}

void HeadlessWindow::writeExpression(const std::string& text) {
    recordShown_ = false;
    TextField& field = fieldOf(ExpressionField);
    field.text = text;
    caretAtEnd(field);
}

void HeadlessWindow::showPickedItem(int selector, std::string_view item) {
    const std::vector<std::string>& items = selectorItems(selector);
    const auto found = std::find(items.begin(), items.end(), item);
    TextField& field = fieldOf(selector);
    field.text = item;
    // An item missing from the list is still shown as text, with -1 as its index.
    field.selectedItem = found == items.end() ? -1 : static_cast<int>(found - items.begin());
    field.anchor = 0;
    field.caret = field.text.size();
}

std::string_view HeadlessWindow::expressionLastLine() const {
    return lastLineOf(field(ExpressionField).text);
}

void HeadlessWindow::expressionCaretToEnd() {
    caretAtEnd(fieldOf(ExpressionField));
}

void HeadlessWindow::selectExpressionChar(std::size_t fromEnd) {
    TextField& field = fieldOf(ExpressionField);
    // Counts back from the end: in "12+3", 2 selects the "+", from 2 to 3. Zero or a count beyond
    // the text leaves the selection alone.
    if (fromEnd == 0 || fromEnd > field.text.size()) return;
    field.anchor = field.text.size() - fromEnd;
    field.caret = field.anchor + 1;
}

const HeadlessWindow::TextField& HeadlessWindow::field(int control) const {
    // Reading a field that was never written must not add it to the map, so all such reads share
    // this empty one.
    static const TextField empty;
    const auto found = fields_.find(control);
    return found == fields_.end() ? empty : found->second;
}

EventError HeadlessWindow::focus(int control) {
    // Both refusals come before the selection changes, so a refused focus leaves the field as it
    // was.
    if (EventError refused = model_.refuseWhileModal()) return refused;
    if (EventError refused = refuseFocus(control)) return refused;
    // Tabbing into a list's edit field selects its whole text, before the focus operations run.
    if (isSelector(control) && focusedControl() != control) {
        TextField& field = fieldOf(control);
        field.anchor = 0;
        field.caret = field.text.size();
    }
    return model_.focus(control);
}

EventError HeadlessWindow::type(std::string_view text) {
    return typeKeystrokes(text, [this](std::string_view keystroke) -> EventError {
        const WindowModel::Keystroke routed = model_.keystroke(keystroke);
        if (routed.refused) return routed.refused;
        if (routed.typeIntoFocus) typeCharacter(keystroke);
        return std::nullopt;
    });
}

EventError HeadlessWindow::paste(std::string_view text) {
    const WindowModel::Keystroke routed = model_.paste();
    if (routed.refused) return routed.refused;
    if (!routed.typeIntoFocus) return std::nullopt;
    const int focused = focusedControl();
    TextField& field = fieldOf(focused);
    // The caret may stand before the anchor, so the smaller of the two is the start.
    const std::size_t from = std::min({field.anchor, field.caret, field.text.size()});
    const std::size_t to = std::min(std::max(field.anchor, field.caret), field.text.size());
    // The whole text arrives at once, as one change of the field.
    if (focused == ExpressionField) recordShown_ = false;
    field.text.replace(from, to - from, text);
    field.anchor = field.caret = from + text.size();
    // Pasting nothing over a selection deletes it and counts as an edit; pasting nothing at a bare
    // caret does not.
    if (!text.empty() || from != to) reportEdit(field);
    return std::nullopt;
}

void HeadlessWindow::typeCharacter(std::string_view keystroke) {
    const int focused = focusedControl();
    TextField& field = fieldOf(focused);
    std::size_t from = std::min({field.anchor, field.caret, field.text.size()});
    const std::size_t to = std::min(std::max(field.anchor, field.caret), field.text.size());
    bool changed = from != to;
    if (focused == ExpressionField) recordShown_ = false;
    if (keystroke == "\b") {
        if (from == to && from > 0) {
            // A line break is one character to the user, and so is a kept form.
            const std::string_view before = std::string_view(field.text).substr(0, from);
            const bool lineBreak = before.ends_with("\r\n");
            // At least one character goes, even when no kept form is found. With "12\r\n" and the
            // caret at 4, the start moves to 2 and "12" remains.
            from -= lineBreak ? 2 : std::max<std::size_t>(1, keptFormAtEnd(before));
            changed = true;
        }
        field.text.erase(from, to - from);
        field.anchor = field.caret = from;
    } else {
        // Every typed character is a change, even one that replaces a selection of itself: the
        // field reports each edit the user makes.
        changed = true;
        field.text.replace(from, to - from, keystroke);
        field.anchor = field.caret = from + keystroke.size();
    }
    // Reported last, with text and caret settled, since the model may rewrite the field in
    // response. Backspace at the very start changes nothing and is not reported.
    if (changed) reportEdit(field);
}

void HeadlessWindow::reportEdit(const TextField& field) {
    const int focused = focusedControl();
    if (focused == ExpressionField) {
        // The flag looks at the whole field, which can hold text even when its last line is empty.
        model_.expressionEdited(lastLineOf(field.text), !field.text.empty());
    } else {
        model_.selectorEdited(focused, field.text);
    }
}

}  // namespace abaquin
