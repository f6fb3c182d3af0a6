/*
 * Decides whether a user action may happen and where typing goes, from the arguments and the
 * control table alone. The checks on a control look it up by number and return the first obstacle
 * found as text, or nullopt when nothing stands in the way. Routing picks the destination of a
 * keystroke or paste from the focused control, and the refusal of a keystroke is derived from that
 * same routing, so the two cannot disagree. A closed window or an open question is checked apart
 * from these, so callers must test for it themselves.
 */
#include "ui/user_actions.h"

#include <algorithm>

#include "core/codepage.h"
#include "numbers/formatting.h"
#include "ops/keyboard_mode.h"

namespace abaquin {
namespace {

std::string unknownControl(int control) {
    return "the window has no control " + integerText(control);
}

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::PictureKey:
            return "bitmap button";
        case ControlKind::Edit:
            return "edit field";
        case ControlKind::List:
            return "list";
        case ControlKind::Label:
            return "label";
    }
    // With no default label, a compiler can warn when a kind is added without a name; this line
    // covers a value that matches no case.
    return "control";
}

std::string describe(const Control& control) {
    return std::string(kindName(control.kind)) + " " + integerText(control.number);
}

std::string hexByte(char ch) {
    constexpr char Digits[] = "0123456789ABCDEF";
    // Where char is signed, 0x81 is negative and the shift would index before the table; unsigned,
    // it gives 8 and 1, hence \x81.
    const auto byte = static_cast<unsigned char>(ch);
    return std::string("\\x") + Digits[byte >> 4] + Digits[byte & 0xF];
}

}  // namespace

// Null gives false, so a lookup result can be passed in untested.
bool isPushButton(const Control* control) {
    return control != nullptr &&
           (control->kind == ControlKind::Button || control->kind == ControlKind::PictureKey);
}

bool takesTyping(const Control* control) {
    return control != nullptr &&
           (control->kind == ControlKind::Edit || control->kind == ControlKind::List) &&
           !control->readOnly;
}

EventError refuseWhileModal(bool closed, const std::optional<std::string>& question) {
    // Closing wins over a question still open.
    if (closed) return "the window is closed";
    if (question) return "the question \"" + cp1252ToUtf8(*question) + "\" waits for an answer";
    return std::nullopt;
}

EventError refuseClick(int control) {
    const Control* target = findControl(control);
    if (target == nullptr) return unknownControl(control);
    // Tested before the kind, so even a push button is refused while hidden.
    if (target->hidden) return describe(*target) + " is hidden";
    if (isPushButton(target)) return std::nullopt;
    if (target->kind == ControlKind::Label && target->reportsClicks) return std::nullopt;
    // The expression field takes a click as it takes the focus.
    if (control == ExpressionField) return std::nullopt;
    return describe(*target) + " does not take clicks";
}

EventError refuseFocus(int control) {
    const Control* target = findControl(control);
    if (target == nullptr) return unknownControl(control);
    if (target->hidden) return describe(*target) + " is hidden";
    if (target->kind == ControlKind::Label) return describe(*target) + " cannot take the focus";
    return std::nullopt;
}

EventError refuseRightClick(int control) {
    // The background is accepted before the lookup, so it needs no entry among the controls.
    if (control == WindowControl) return std::nullopt;
    const Control* target = findControl(control);
    if (target == nullptr) return unknownControl(control);
    if (target->hidden) return describe(*target) + " is hidden";
    return std::nullopt;
}

EventError refuseSelect(int selector, std::string_view item) {
    const Control* target = findControl(selector);
    if (target == nullptr) return unknownControl(selector);
    if (target->kind != ControlKind::List) return describe(*target) + " is not a list";
    const std::vector<std::string>& items = selectorItems(selector);
    // The match is exact, byte for byte in Windows-1252; only the message is converted to UTF-8.
    if (std::find(items.begin(), items.end(), item) == items.end()) {
        return describe(*target) + " has no item \"" + cp1252ToUtf8(item) + "\"";
    }
    return std::nullopt;
}

EventError refuseTypedText(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Kept forms are skipped before the byte test, since one may begin with a byte refused
        // when alone.
        if (const std::size_t kept = keptFormLength(text, at); kept > 0) {
            // The loop adds the last step: a form of 3 bytes at 4 moves to 6 here, then to 7.
            at += kept - 1;
            continue;
        }
        const char ch = text[at];
        const auto byte = static_cast<unsigned char>(ch);
        // Control characters other than backspace, and the bytes the code page leaves undefined,
        // which stand for control characters too: no keyboard types them.
        const bool undefined =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        if ((byte < 0x20 && ch != '\b') || byte == 0x7F || undefined) {
            return "the character " + hexByte(ch) + " cannot be typed into a field";
        }
    }
    return std::nullopt;
}

EventError typeKeystrokes(std::string_view text,
                          const std::function<EventError(std::string_view)>& keystroke) {
    // The whole text is checked first, so a bad last character means nothing is typed. A refusal
    // by the callback, in contrast, leaves the earlier keystrokes done.
    if (EventError refused = refuseTypedText(text)) return refused;
    std::size_t at = 0;
    while (at < text.size()) {
        // Each character is one keystroke: what it runs may move the focus, close the window or
        // open the question before the next one arrives.
        const std::size_t length = std::max<std::size_t>(1, keptFormLength(text, at));
        if (EventError refused = keystroke(text.substr(at, length))) return refused;
        // The length is at least 1 even where no kept form starts, so the loop always advances.
        at += length;
    }
    return std::nullopt;
}

KeystrokeRoute routeKeystroke(int focused, std::string_view keystroke) {
    const Control* target = findControl(focused);
    // This comes first so that a field that takes typing keeps its own Backspace and blank.
    if (takesTyping(target)) return KeystrokeRoute::IntoFocusedField;
    if (target == nullptr && focused != WindowControl) return KeystrokeRoute::Nowhere;
    if (keystroke == "\b") return KeystrokeRoute::AsBackspaceKey;
    // The blank stays the key that presses the focused button.
    if (keystroke.size() == 1 && keystroke != " " && isKeyboardChar(keystroke.front())) {
        return KeystrokeRoute::IntoExpression;
    }
    // Kept forms of several bytes end here too, as only single characters pass the test above.
    return KeystrokeRoute::Nowhere;
}

// The pasted text plays no part in the choice, and the backspace route is never returned.
KeystrokeRoute routePaste(int focused) {
    const Control* target = findControl(focused);
    if (takesTyping(target)) return KeystrokeRoute::IntoFocusedField;
    if (target == nullptr && focused != WindowControl) return KeystrokeRoute::Nowhere;
    return KeystrokeRoute::IntoExpression;
}

EventError refuseTypingInto(int focused, std::string_view keystroke) {
    // A blank on a focused push button routes nowhere, for example, and so is refused with that
    // button's description.
    if (routeKeystroke(focused, keystroke) != KeystrokeRoute::Nowhere) return std::nullopt;
    const Control* target = findControl(focused);
    return (target == nullptr ? unknownControl(focused) : describe(*target)) +
           " has the focus and takes no such typing";
}

EventError refuseAnswer(bool closed, bool questionOpen) {
    if (closed) return "the window is closed";
    if (!questionOpen) return "no question is open";
    return std::nullopt;
}

}  // namespace abaquin
