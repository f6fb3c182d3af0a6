// abaquin-cli: the calculator without a window. Without arguments (or with `--terminal`) it is an
// interactive calculator on the terminal; `--script FILE` plays an event script against a
// headless window and prints the state at each `show` as one JSON line.
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "cli/json_state.h"
#include "cli/script_reader.h"
#include "cli/terminal.h"
#include "numbers/formatting.h"
#include "ui/headless_window.h"

namespace {

using namespace abaquin;

constexpr int ScriptError = 2;

constexpr std::string_view Usage =
    "usage: abaquin-cli [--terminal]\n"
    "       abaquin-cli --script FILE\n"
    "Without arguments, or with --terminal, runs the calculator on the terminal (:help lists its\n"
    "commands). With --script, plays the event script FILE (- for standard input) and prints the\n"
    "calculator's state at each `show` line as one JSON object.\n";

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int failAt(int lineNumber, std::string_view message) {
    // What the script printed so far goes out before the error, in its order.
    std::fflush(stdout);
    write(stderr, "line ");
    write(stderr, integerText(lineNumber));
    write(stderr, ": ");
    write(stderr, message);
    write(stderr, "\n");
    std::fflush(stderr);
    return ScriptError;
}

EventError run(HeadlessCalculator& calculator, const ScriptCommand& command) {
    HeadlessWindow& window = calculator.window();
    switch (command.kind) {
        case CommandKind::Click:
            return window.click(command.control);
        case CommandKind::Focus:
            return window.focus(command.control);
        case CommandKind::Type:
            return window.type(command.text);
        case CommandKind::Key:
            return window.pressKey(command.key);
        case CommandKind::Select:
            return window.select(command.control, command.text);
        case CommandKind::RightClick:
            return window.rightClick(command.control);
        case CommandKind::Answer:
            return window.answer(command.yes);
        case CommandKind::Show: {
            const int beeps = window.takeBeeps();
            const auto help = window.takeHelpRequest();
            write(stdout, stateJson(window, calculator.state(), beeps, help));
            write(stdout, "\n");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int runScript(std::istream& input) {
    HeadlessCalculator calculator;
    ScriptReader reader(input);
    ScriptLine line;
    while (reader.next(line)) {
        if (!line.error.empty()) return failAt(reader.lineNumber(), line.error);
        if (!line.command) continue;
        if (EventError error = run(calculator, *line.command)) {
            return failAt(reader.lineNumber(), *error);
        }
    }
    if (input.bad()) return failAt(reader.lineNumber(), "the script could not be read");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Run under the user's locale like any desktop program: nothing in the calculator may depend
    // on it, and the tests run under a French one to prove that.
    std::setlocale(LC_ALL, "");

    if (argc == 1 || (argc == 2 && std::string_view(argv[1]) == "--terminal")) {
        return runTerminal(
            std::cin, stdout,
            {.prompt = isatty(STDIN_FILENO) == 1, .bell = isatty(STDOUT_FILENO) == 1});
    }
    if (argc != 3 || std::string_view(argv[1]) != "--script") {
        write(stderr, Usage);
        return ScriptError;
    }
    const std::string_view path = argv[2];
    if (path == "-") return runScript(std::cin);
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        write(stderr, "abaquin-cli: cannot open ");
        write(stderr, path);
        write(stderr, "\n");
        return ScriptError;
    }
    return runScript(file);
}
