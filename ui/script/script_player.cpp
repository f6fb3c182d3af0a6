/*
 * Runs a script to its end or to the first thing that goes wrong. playScript pulls lines from a
 * ScriptReader and hands each command to run, which forwards it to the target or, for Show, prints
 * the JSON line. Failures of parsing, of an action and of the input stream all leave through
 * failAt, whose return value is the exit status.
 */
#include "ui/script/script_player.h"

#include <string_view>

#include "numbers/formatting.h"
#include "ui/script/json_state.h"
#include "ui/script/script_reader.h"

namespace abaquin {
namespace {

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int failAt(std::FILE* out, std::FILE* err, int lineNumber, std::string_view message) {
    // What the script printed so far goes out before the error, in its order.
    std::fflush(out);
    write(err, "line " + integerText(lineNumber) + ": ");
    write(err, message);
    write(err, "\n");
    std::fflush(err);
    return ScriptError;
}

EventError run(ScriptTarget& target, const ScriptCommand& command, std::FILE* out) {
    switch (command.kind) {
        case CommandKind::Click:
            return target.click(command.control);
        case CommandKind::Focus:
            return target.focus(command.control);
        case CommandKind::Type:
            return target.type(command.text);
        case CommandKind::Key:
            return target.pressKey(command.key);
        case CommandKind::Select:
            return target.select(command.control, command.text);
        case CommandKind::RightClick:
            return target.rightClick(command.control);
        case CommandKind::Answer:
            return target.answer(command.yes);
        case CommandKind::Show:
            // state() returns a reference, so stateJson reads the engine only after both arguments
            // are evaluated, whichever of them comes first.
            write(out, stateJson(target.show(), target.state()));
            write(out, "\n");
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int playScript(std::istream& input, ScriptTarget& target, std::FILE* out, std::FILE* err) {
    ScriptReader reader(input);
    ScriptLine line;
    while (reader.next(line)) {
        if (!line.error.empty()) return failAt(out, err, reader.lineNumber(), line.error);
        if (!line.command) continue;
        if (EventError error = run(target, *line.command, out)) {
            return failAt(out, err, reader.lineNumber(), *error);
        }
    }
    // next() returns false both at the end of the input and when reading breaks down; bad() tells
    // the second case. The number reported is that of the last line read.
    if (input.bad()) return failAt(out, err, reader.lineNumber(), "the script could not be read");
    std::fflush(out);
    return 0;
}

}  // namespace abaquin
