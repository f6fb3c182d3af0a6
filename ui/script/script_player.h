// Plays an event script (see ui/script_reader.h) against a window and prints the calculator's
// state at each `show` as one JSON line.
//
// The window is whichever front end implements ScriptTarget: the headless window of abaquin-cli
// or the Qt window, which performs each action as real widget input and reads the fields back
// from its widgets. Both print the same lines for the same script.
#pragma once

#include <cstdio>
#include <istream>
#include <map>
#include <optional>
#include <string>

#include "core/engine_state.h"
#include "ui/user_actions.h"
#include "ui/window_requests.h"

namespace abaquin {

// What a `show` line reports of the window.
struct WindowView {
    // The texts of 1019, 1046, 1071, 1066 and the edit fields of the seven selectors,
    // Windows-1252, line breaks as "\r\n".
    std::map<int, std::string> texts;
    int focus = 0;
    std::optional<std::string> question;
    bool closed = false;
    int beeps = 0;                    // since the previous show
    std::optional<HelpRequest> help;  // the latest since the previous show
};

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;

    virtual EventError click(int control) = 0;
    virtual EventError focus(int control) = 0;  // as by the Tab key
    virtual EventError type(std::string_view text) = 0;
    virtual EventError pressKey(Key key) = 0;
    virtual EventError select(int selector, std::string_view item) = 0;
    virtual EventError rightClick(int control) = 0;
    virtual EventError answer(bool yes) = 0;
    // Reads the window; takes the beeps and the help request since the previous call.
    virtual WindowView show() = 0;
    virtual const EngineState& state() const = 0;
};

// Exit status of a script that could not be read or asked for an action the window refuses.
inline constexpr int ScriptError = 2;

// Plays the script; the JSON lines go to `out`, a refusal ("line N: why") to `err`. Returns 0,
// or ScriptError.
int playScript(std::istream& input, ScriptTarget& target, std::FILE* out, std::FILE* err);

}  // namespace abaquin
