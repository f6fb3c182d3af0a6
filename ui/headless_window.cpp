#include "ui/headless_window.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

#include "core/codepage.h"
#include "numbers/formatting.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace abaquin {
namespace {

void caretAtEnd(HeadlessWindow::TextField& field) {
    field.anchor = field.caret = field.text.size();
}

}  // namespace

void HeadlessWindow::setExpressionField(const std::string& text) {
    writeExpressionField(text);
}

void HeadlessWindow::updateExpressionField(const std::string& text, std::size_t unchangedPrefix) {
    TextField& field = fieldOf(ExpressionField);
    if (expressionShown_ && unchangedPrefix <= field.text.size()) {
        field.text.replace(unchangedPrefix, std::string::npos, text, unchangedPrefix);
        caretAtEnd(field);
    } else {
        writeExpressionField(text);
    }
    expressionShown_ = true;
}

void HeadlessWindow::setStatusLine(const std::string& text) {
    fieldOf(StatusLine).text = text;
}

void HeadlessWindow::setResultField(const std::string& text) {
    fieldOf(ResultField).text = text;
}

void HeadlessWindow::setMemoryField(const std::string& text) {
    fieldOf(MemoryField).text = text;
}

void HeadlessWindow::setSelectorText(int control, const std::string& text) {
    assert(isSelector(control));
    TextField& field = fieldOf(control);
    field.text = text;
    caretAtEnd(field);
}

void HeadlessWindow::beep() {
    ++beeps_;
}

void HeadlessWindow::askYesNo(const std::string& text, std::function<void(bool yes)> answered) {
    // The question is modal: nothing the engine does can ask a second one while it is open.
    assert(!question_);
    question_ = text;
    answered_ = std::move(answered);
}

void HeadlessWindow::closeWindow() {
    closed_ = true;
}

bool HeadlessWindow::htmlHelp(const HelpRequest& request) {
    helpRequest_ = request;
    return false;
}

std::string HeadlessWindow::readLastExpressionLine() {
    const std::string& text = fieldOf(ExpressionField).text;
    const auto lineBreak = text.rfind('\n');
    return lineBreak == std::string::npos ? text : text.substr(lineBreak + 1);
}

int HeadlessWindow::expressionFieldLength() {
    const std::size_t length = fieldOf(ExpressionField).text.size();
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

void HeadlessWindow::writeExpressionField(const std::string& text) {
    expressionShown_ = false;
    TextField& field = fieldOf(ExpressionField);
    field.text = text;
    caretAtEnd(field);
}

void HeadlessWindow::caretToEnd() {
    caretAtEnd(fieldOf(ExpressionField));
}

void HeadlessWindow::focusExpressionField() {
    if (closed_) return;
    moveFocus(ExpressionField, false);
}

EventError HeadlessWindow::click(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseClick(control)) return refused;
    // A button takes the focus before its command runs, so the expression field reports losing
    // it first. A label takes no focus.
    if (isPushButton(findControl(control))) moveFocus(control, false);
    raise(EventKind::Click, control);
    return std::nullopt;
}

EventError HeadlessWindow::focus(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseFocus(control)) return refused;
    moveFocus(control, true);
    return std::nullopt;
}

EventError HeadlessWindow::type(std::string_view text) {
    if (EventError refused = refuseTypedText(text)) return refused;
    std::size_t at = 0;
    while (at < text.size()) {
        // Each character is one keystroke: what it runs may move the focus, close the window or
        // open the question before the next one arrives. A character Windows-1252 cannot write
        // comes in its kept form, several bytes for one key.
        if (EventError refused = refuseWhileModal()) return refused;
        if (EventError refused = refuseTypingInto(focused_)) return refused;
        const std::size_t length = std::max<std::size_t>(1, keptFormLength(text, at));
        typeCharacter(text.substr(at, length));
        at += length;
    }
    return std::nullopt;
}

EventError HeadlessWindow::paste(std::string_view text) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseTypingInto(focused_)) return refused;
    TextField& field = fieldOf(focused_);
    const std::size_t from = std::min({field.anchor, field.caret, field.text.size()});
    const std::size_t to = std::min(std::max(field.anchor, field.caret), field.text.size());
    // The whole text arrives at once, as one change of the field.
    if (focused_ == ExpressionField) expressionShown_ = false;
    field.text.replace(from, to - from, text);
    field.anchor = field.caret = from + text.size();
    if (!text.empty() || from != to) raise(EventKind::TextChanged, focused_, field.text);
    return std::nullopt;
}

EventError HeadlessWindow::pressKey(Key key) {
    if (EventError refused = refuseWhileModal()) return refused;
    switch (key) {
        case Key::Enter:
            // A focused push button takes the Enter key itself; anywhere else it runs the
            // window's default button.
            raise(EventKind::Click, isPushButton(findControl(focused_)) ? focused_ : DefaultButton);
            break;
        case Key::Escape:
            raise(EventKind::ExitRequest, WindowControl);
            break;
        case Key::F1:
            raise(EventKind::Help, focused_);
            break;
    }
    return std::nullopt;
}

EventError HeadlessWindow::select(int selector, std::string_view item) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseSelect(selector, item)) return refused;
    const std::vector<std::string>& items = selectorItems(selector);
    const auto found = std::find(items.begin(), items.end(), item);
    moveFocus(selector, true);
    TextField& field = fieldOf(selector);
    field.text = *found;
    field.selectedItem = static_cast<int>(found - items.begin());
    field.anchor = 0;
    field.caret = field.text.size();
    raise(EventKind::SelectionChanged, selector, *found);
    return std::nullopt;
}

EventError HeadlessWindow::rightClick(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseRightClick(control)) return refused;
    raise(EventKind::ContextMenu, control);
    return std::nullopt;
}

EventError HeadlessWindow::answer(bool yes) {
    if (EventError refused = refuseAnswer(closed_, question_.has_value())) return refused;
    std::function<void(bool)> answered = std::move(answered_);
    answered_ = nullptr;
    question_.reset();
    if (answered) answered(yes);
    return std::nullopt;
}

const HeadlessWindow::TextField& HeadlessWindow::field(int control) const {
    static const TextField empty;
    const auto found = fields_.find(control);
    return found == fields_.end() ? empty : found->second;
}

int HeadlessWindow::takeBeeps() {
    return std::exchange(beeps_, 0);
}

std::optional<HelpRequest> HeadlessWindow::takeHelpRequest() {
    return std::exchange(helpRequest_, std::nullopt);
}

EventError HeadlessWindow::refuseWhileModal() const {
    return abaquin::refuseWhileModal(closed_, question_);
}

void HeadlessWindow::moveFocus(int control, bool byTab) {
    if (focused_ == control) return;
    const int previous = focused_;
    focused_ = control;
    // Tabbing into an edit field selects its whole text; the expression field shows its end.
    if (byTab && isSelector(control)) {
        TextField& field = fieldOf(control);
        field.anchor = 0;
        field.caret = field.text.size();
    } else if (byTab && control == ExpressionField) {
        caretToEnd();
    }
    raise(EventKind::FocusLost, previous);
    // The operation that ran may have sent the focus on; then this control never really got it.
    if (focused_ != control) return;
    raise(EventKind::FocusGained, control);
}

void HeadlessWindow::typeCharacter(std::string_view keystroke) {
    TextField& field = fieldOf(focused_);
    std::size_t from = std::min({field.anchor, field.caret, field.text.size()});
    const std::size_t to = std::min(std::max(field.anchor, field.caret), field.text.size());
    bool changed = from != to;
    if (focused_ == ExpressionField) expressionShown_ = false;
    if (keystroke == "\b") {
        if (from == to && from > 0) {
            // A line break is one character to the user, and so is a kept form.
            const std::string_view before = std::string_view(field.text).substr(0, from);
            const bool lineBreak = before.ends_with("\r\n");
            from -= lineBreak ? 2 : std::max<std::size_t>(1, keptFormAtEnd(before));
            changed = true;
        }
        field.text.erase(from, to - from);
        field.anchor = field.caret = from;
    } else {
        const Control* target = findControl(focused_);
        std::string typed(keystroke);
        if (typed.size() == 1 && target != nullptr && target->uppercase) {
            typed[0] = toCapital(typed[0]);
        }
        // Every typed character is a change, even one that replaces a selection of itself: the
        // field reports each edit the user makes.
        changed = true;
        field.text.replace(from, to - from, typed);
        field.anchor = field.caret = from + typed.size();
    }
    if (changed) raise(EventKind::TextChanged, focused_, field.text);
}

void HeadlessWindow::raise(EventKind kind, int control, std::string text) {
    assert(state_ != nullptr);
    const Event event{kind, control, std::move(text)};
    if (observer_) observer_(event);
    raiseEvent(*state_, event);
}

HeadlessWindow::TextField& HeadlessWindow::fieldOf(int control) {
    return fields_[control];
}

HeadlessCalculator::HeadlessCalculator() : state_(window_) {
    window_.attach(state_);
    setUpMainWindow(state_);
}

WindowView HeadlessCalculator::show() {
    WindowView view;
    for (int control : {ExpressionField, StatusLine, ResultField, MemoryField}) {
        view.texts[control] = window_.field(control).text;
    }
    for (int selector : Selectors) {
        view.texts[selector] = window_.field(selector).text;
    }
    view.focus = window_.focusedControl();
    view.question = window_.question();
    view.closed = window_.closed();
    view.beeps = window_.takeBeeps();
    view.help = window_.takeHelpRequest();
    return view;
}

}  // namespace abaquin
