#include "ui/window_model.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "ops/keyboard_mode.h"
#include "ui/controls.h"

namespace abaquin {

std::string_view lastLineOf(std::string_view text) {
    const auto lineBreak = text.rfind('\n');
    return lineBreak == std::string_view::npos ? text : text.substr(lineBreak + 1);
}

void WindowModel::removeObserver(const WindowObserver& observer) {
    std::erase(observers_, &observer);
}

EventError WindowModel::refuseWhileModal() const {
    return abaquin::refuseWhileModal(closed_, question_);
}

EventError WindowModel::click(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseClick(control)) return refused;
    if (control == ExpressionField) {
        // A click takes the field as Tab does; the caret goes to the end wherever the pointer
        // fell, since only the last line is read and text typed elsewhere would be lost.
        moveFocus(control);
        if (focused_ == ExpressionField) view().expressionCaretToEnd();
        return std::nullopt;
    }
    // A button takes the focus before its command runs, so the expression field reports losing
    // it first. A label takes no focus.
    if (isPushButton(findControl(control))) moveFocus(control);
    raise(EventKind::Click, control);
    return std::nullopt;
}

EventError WindowModel::focus(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseFocus(control)) return refused;
    moveFocus(control);
    return std::nullopt;
}

WindowModel::Keystroke WindowModel::keystroke(std::string_view typed) {
    if (EventError refused = refuseWhileModal()) return {refused};
    if (EventError refused = refuseTypingInto(focused_, typed)) return {refused};
    switch (routeKeystroke(focused_, typed)) {
        case KeystrokeRoute::IntoExpression:
            return intoExpressionField();
        case KeystrokeRoute::AsBackspaceKey:
            // The key works as clicked, but the focus stays where the user left it.
            raise(EventKind::Click, BackspaceKey);
            return {};
        case KeystrokeRoute::IntoFocusedField:
        case KeystrokeRoute::Nowhere:
            break;
    }
    return {std::nullopt, true};
}

WindowModel::Keystroke WindowModel::paste() {
    if (EventError refused = refuseWhileModal()) return {refused};
    switch (routePaste(focused_)) {
        case KeystrokeRoute::IntoFocusedField:
            return {std::nullopt, true};
        case KeystrokeRoute::IntoExpression:
            return intoExpressionField();
        case KeystrokeRoute::AsBackspaceKey:
        case KeystrokeRoute::Nowhere:
            break;
    }
    return {"the focused control takes no paste"};
}

WindowModel::Keystroke WindowModel::intoExpressionField() {
    view().giveFocus(ExpressionField);
    click(ExpressionField);
    // The focus operation of the field may have sent the focus on.
    return {std::nullopt, focused_ == ExpressionField};
}

void WindowModel::expressionEdited(std::string_view lastLine, bool holdsText) {
    holdsText_ = holdsText;
    raise(EventKind::TextChanged, ExpressionField, std::string(typedLineEnd(lastLine)));
}

void WindowModel::selectorEdited(int selector, const std::string& text) {
    raise(EventKind::TextChanged, selector, text);
}

EventError WindowModel::pick(int selector, std::string_view item) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseSelect(selector, item)) return refused;
    moveFocus(selector);
    view().showPickedItem(selector, item);
    raise(EventKind::SelectionChanged, selector, std::string(item));
    return std::nullopt;
}

EventError WindowModel::refuseKey(Key key) const {
    if (question_ && !closed_ && key != Key::F1) return std::nullopt;
    return refuseWhileModal();
}

EventError WindowModel::pressKey(Key key) {
    if (EventError refused = refuseKey(key)) return refused;
    // The question's default and escape button are both "Non": a stray Enter must not end a
    // record that is never saved.
    if (question_) return answer(false);
    switch (key) {
        case Key::Enter:
            if (focused_ == RateSelector) {
                endTypedRate();
                break;
            }
            // Enter calculates wherever the focus is, on a push button too: after the keys 1, +
            // and 2 it must give 3, not press 2 again. Space still presses the focused button.
            raise(EventKind::Click, DefaultButton,
                  std::string(typedLineEnd(view().expressionLastLine())));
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

EventError WindowModel::rightClick(int control) {
    if (EventError refused = refuseWhileModal()) return refused;
    if (EventError refused = refuseRightClick(control)) return refused;
    raise(EventKind::ContextMenu, control);
    return std::nullopt;
}

EventError WindowModel::answer(bool yes) {
    if (EventError refused = refuseAnswer(closed_, question_.has_value())) return refused;
    std::function<void(bool)> answered = std::move(answered_);
    answered_ = nullptr;
    question_.reset();
    if (answered) answered(yes);
    return std::nullopt;
}

void WindowModel::requestExit() {
    raise(EventKind::ExitRequest, WindowControl);
}

void WindowModel::systemCommand(int command) {
    if (closed_) return;
    Event event{EventKind::SystemCommand, WindowControl, {}};
    event.command = command;
    run(std::move(event));
}

void WindowModel::moveFocus(int control) {
    if (focused_ == control || closed_) return;
    const int previous = focused_;
    focused_ = control;
    raise(EventKind::FocusLost, previous);
    // The operation that ran may have sent the focus on; then this control never really got it.
    if (focused_ != control) return;
    raise(EventKind::FocusGained, control);
    // The expression field shows its end whichever way the focus came.
    if (focused_ == ExpressionField) view().expressionCaretToEnd();
}

void WindowModel::endTypedRate() {
    // Someone who types 20 into the rate list and presses Enter means the rate 20, not a
    // calculation of the expression field's line: Enter closes the rate as its '%' does, typed
    // at the end of the field. A rate closed already needs nothing more.
    std::string text = view().selectorText(RateSelector);
    if (text.ends_with('%')) return;
    text += '%';
    showField(RateSelector, text);
    raise(EventKind::TextChanged, RateSelector, std::move(text));
}

void WindowModel::raise(EventKind kind, int control, std::string text) {
    if (closed_) return;
    assert(state_ != nullptr);
    run(Event{kind, control, std::move(text)});
}

void WindowModel::run(Event event) {
    event.expressionFieldHoldsText = holdsText_;
    for (WindowObserver* observer : observers_)
        observer->eventRaised(event);
    ++raising_;
    raiseEvent(*state_, *this, event);
    if (--raising_ == 0) showHeldTexts();
}

void WindowModel::showField(int control, const std::string& text) {
    if (raising_ == 0) {
        view_.showText(control, text);
        return;
    }
    const auto held = std::find_if(heldTexts_.begin(), heldTexts_.end(),
                                   [control](const auto& shown) { return shown.first == control; });
    if (held == heldTexts_.end()) {
        heldTexts_.emplace_back(control, text);
    } else {
        held->second = text;
    }
}

void WindowModel::showHeldTexts() {
    for (const auto& [control, text] : heldTexts_)
        view_.showText(control, text);
    heldTexts_.clear();
}

ModelView& WindowModel::view() {
    showHeldTexts();
    return view_;
}

void WindowModel::learnExpression(const std::string& text) {
    holdsText_ = !text.empty();
}

// ---------------------------------------------------------------------------------------------
// Display.

void WindowModel::setExpressionField(const std::string& text) {
    writeExpressionField(text);
}

void WindowModel::updateExpressionField(const std::string& text, std::size_t unchangedPrefix) {
    learnExpression(text);
    view().showRecord(text, unchangedPrefix);
}

void WindowModel::setStatusLine(const std::string& text) {
    showField(StatusLine, text);
}

void WindowModel::setResultField(const std::string& text) {
    showField(ResultField, text);
}

void WindowModel::setMemoryField(const std::string& text) {
    showField(MemoryField, text);
}

void WindowModel::setSelectorText(int control, const std::string& text) {
    assert(isSelector(control));
    showField(control, text);
}

void WindowModel::beep() {
    for (WindowObserver* observer : observers_)
        observer->beeped();
    view().beep();
}

void WindowModel::writeExpressionField(const std::string& text) {
    learnExpression(text);
    view().writeExpression(text);
}

void WindowModel::caretToEnd() {
    view().expressionCaretToEnd();
}

void WindowModel::selectInExpressionField(std::size_t fromEnd) {
    view().selectExpressionChar(fromEnd);
}

void WindowModel::focusExpressionField() {
    if (closed_) return;
    view().giveFocus(ExpressionField);
    // A view whose toolkit only notes the focus for later (an inactive window), or that has no
    // widgets, leaves the move to the model: the field's operation must still run now.
    moveFocus(ExpressionField);
}

// ---------------------------------------------------------------------------------------------
// WindowRequests.

void WindowModel::askYesNo(const std::string& text, std::function<void(bool yes)> answered) {
    // The question is modal: nothing the engine does can ask a second one while it is open.
    assert(!question_);
    question_ = text;
    answered_ = std::move(answered);
    view().openQuestion(text);
}

void WindowModel::closeWindow() {
    closed_ = true;
    view().closeWindow();
}

void WindowModel::openAboutBox() {
    ++aboutBoxes_;
    view().openAboutBox();
}

bool WindowModel::htmlHelp(const HelpRequest& request) {
    for (WindowObserver* observer : observers_)
        observer->helpRequested(request);
    return view().showHelp(request);
}

}  // namespace abaquin
