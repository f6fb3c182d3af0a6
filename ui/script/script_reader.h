// Event scripts: one user action per line, read into commands for the headless window.
//
//   click N      focus N      type TEXT      key Enter|Escape|F1      select N ITEM
//   rightclick N (102 for the window's background)      answer yes|no      show
//
// TEXT is everything after the one blank that follows "type", blanks included, with the escapes
// \xHH (a Windows-1252 byte) and \\, and π and − typed as in the window (pi's code, the sign
// key's code); ITEM is the rest of the line. Scripts are UTF-8; the texts
// of the commands are Windows-1252. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "ui/user_actions.h"

namespace abaquin {

enum class CommandKind { Click, Focus, Type, Key, Select, RightClick, Answer, Show };

struct ScriptCommand {
    CommandKind kind = CommandKind::Show;
    int control = 0;        // Click, Focus, Select, RightClick
    std::string text = {};  // Type: the characters; Select: the item (Windows-1252)
    Key key = Key::Enter;
    bool yes = false;  // Answer
};

// One line of a script: a command, nothing (a blank or comment line), or why it cannot be read.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;  // UTF-8; empty when the line was read
};

ScriptLine parseScriptLine(std::string_view line);

// Reads a script line by line, counting lines from 1.
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& input) : input_(input) {}

    // False at the end of the script.
    bool next(ScriptLine& line);
    int lineNumber() const { return lineNumber_; }

  private:
    std::istream& input_;
    int lineNumber_ = 0;
};

}  // namespace abaquin
