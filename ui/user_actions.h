// What a user can do to the window, and when the real window would not let it happen.
//
// Both front ends that play event scripts (the headless window of abaquin-cli and the Qt window)
// check an action here before performing it, so a script is refused at the same line, with the
// same reason, whichever window plays it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"

namespace abaquin {

enum class Key { Enter, Escape, F1 };

// Why a user action cannot happen on the real window; nullopt when it can.
using EventError = std::optional<std::string>;

bool isPushButton(const Control* control);
// An edit field or a list's edit field that the user can type into: the base, decimals and rate
// lists among the lists.
bool takesTyping(const Control* control);

// Nothing reaches the window once it is closed, nor while the question waits for its answer.
EventError refuseWhileModal(bool closed, const std::optional<std::string>& question);
EventError refuseClick(int control);
EventError refuseFocus(int control);
EventError refuseRightClick(int control);  // WindowControl for the background
EventError refuseSelect(int selector, std::string_view item);
// Characters that are no keystroke into a field: controls other than backspace 0x08, and the
// bytes Windows-1252 leaves undefined where they do not start a kept form.
EventError refuseTypedText(std::string_view text);
// Types `text` as the keystrokes it is made of, handing each to `keystroke` (Windows-1252 bytes:
// a character, 0x08 for Backspace, or a kept form of several bytes for one key). Stops at the
// first refusal, the text's own or one `keystroke` returns.
EventError typeKeystrokes(std::string_view text,
                          const std::function<EventError(std::string_view)>& keystroke);
// Where one keystroke (a character, or 0x08 for Backspace) goes while `focused` has the focus.
// A field that takes typing keeps its own keys. Anywhere else (a key, a read-only field, a list
// only chosen from, the window) a character the expression field takes as part of a line goes
// there, as if the user had clicked into it first, and Backspace is the backspace key: typing works
// without the mouse.
enum class KeystrokeRoute { IntoFocusedField, IntoExpression, AsBackspaceKey, Nowhere };
KeystrokeRoute routeKeystroke(int focused, std::string_view keystroke);
// Where a paste goes while `focused` has the focus: where typing goes. A field that takes typing
// takes the paste; from anywhere else it goes into the expression field.
KeystrokeRoute routePaste(int focused);
// The keystroke goes nowhere while `focused` has the focus.
EventError refuseTypingInto(int focused, std::string_view keystroke);
EventError refuseAnswer(bool closed, bool questionOpen);

}  // namespace abaquin
