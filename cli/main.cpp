// abaquin-cli: the calculator without a window. Without arguments (or with `--terminal`) it is an
// interactive calculator on the terminal, with line editing when a person types at it; with an
// expression it prints that expression's result and ends; `--script FILE` plays an event script
// against a headless window and prints the state at each `show` as one JSON line.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/line_editor.h"
#include "cli/one_shot.h"
#include "cli/terminal.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "ui/script/headless_calculator.h"
#include "ui/script/script_player.h"

namespace {

using namespace abaquin;

constexpr std::string_view Usage =
    "usage: abaquin-cli [OPTION...] [--terminal]\n"
    "       abaquin-cli [OPTION...] [--] EXPRESSION...\n"
    "       abaquin-cli --script FILE\n"
    "       abaquin-cli --help | --version\n"
    "Without an EXPRESSION, runs the calculator on the terminal, one calculation a line (:help\n"
    "lists its commands), or on the lines piped in. With an EXPRESSION (its words joined by\n"
    "blanks: 2(3+4), sqrt(2), 200+10%, 2*-3), prints its result and exits with 0, or prints why\n"
    "there is none on standard error and exits with 1. With --script, plays the event script\n"
    "FILE (- for standard input) and prints the calculator's state at each `show` line as one\n"
    "JSON object.\n"
    "On a terminal, the lines typed are kept in $XDG_STATE_HOME/abaquin/history (the last\n"
    "1000), and Ctrl+C drops the line being typed; Ctrl+D or :quit ends the calculator.\n"
    "Options, for every form but --script:\n"
    "  --mode MODE    NORMAL, FINANCE, SCIENCE or sexa\n"
    "  --base N       the base, 2 to 16\n"
    "  --dec N        the number of decimals, 0 to 9\n"
    "  --angle UNIT   DEG, RAD or GRA\n"
    "  --rate R       the tax rate in %\n"
    "  --plain        results without digit grouping or leading blank, for scripts\n"
    "  --no-history   neither read nor add to the lines kept from earlier runs\n"
    "See abaquin-cli(1).\n";

// The options that make a setting, with the terminal command each one stands for.
constexpr std::pair<std::string_view, std::string_view> SettingOptions[] = {
    {"--mode", ":mode"},   {"--base", ":base"}, {"--dec", ":dec"},
    {"--angle", ":angle"}, {"--rate", ":rate"},
};

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int usageError(std::string_view problem) {
    write(stderr, "abaquin-cli: ");
    write(stderr, problem);
    write(stderr, "\n");
    write(stderr, Usage);
    return ScriptError;
}

int runScript(std::istream& input) {
    HeadlessCalculator calculator;
    return playScript(input, calculator, stdout, stderr);
}

int runScriptFile(std::string_view path) {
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

// What the command line asks for, read whole before anything runs.
struct CommandLine {
    std::vector<Setting> settings;
    bool plain = false;
    bool history = true;                // false with --no-history
    bool terminal = false;              // --terminal: what no expression means anyway
    std::optional<std::string> script;  // --script FILE
    std::string expression;             // the words, joined by blanks
    std::optional<int> done;            // --help, --version or a usage error: the exit status
};

// Reads the option at argv[at], moving `at` past its value; false when it is no known option.
bool readOption(int argc, char** argv, int& at, CommandLine& line) {
    const std::string_view argument = argv[at];
    if (argument == "--plain" || argument == "--terminal") {
        (argument == "--plain" ? line.plain : line.terminal) = true;
        return true;
    }
    if (argument == "--no-history") {
        line.history = false;
        return true;
    }
    const std::string_view name = argument.substr(0, argument.find('='));
    std::optional<std::string> value;
    if (name.size() < argument.size()) value = std::string(argument.substr(name.size() + 1));
    const auto needsValue = [&]() -> bool {
        if (!value && at + 1 < argc) value = argv[++at];
        if (!value) line.done = usageError(std::string(name) + " needs a value");
        return value.has_value();
    };
    if (name == "--script") {
        if (needsValue()) line.script = *value;
        return true;
    }
    const auto option = std::find_if(std::begin(SettingOptions), std::end(SettingOptions),
                                     [&](const auto& known) { return known.first == name; });
    if (option == std::end(SettingOptions)) return false;
    if (needsValue()) line.settings.push_back({std::string(option->second), *value});
    return true;
}

CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsEnded = false;
    for (int at = 1; at < argc && !line.done; ++at) {
        const std::string_view argument = argv[at];
        if (optionsEnded || !argument.starts_with("--")) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely on a joined temporary.
            if (!line.expression.empty()) line.expression += ' ';
            line.expression += argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            write(stdout, Usage);
            line.done = 0;
        } else if (argument == "--version") {
            write(stdout, "abaquin-cli (" + cp1252ToUtf8(message(MessageId::Version)) + ")\n");
            line.done = 0;
        } else if (!readOption(argc, argv, at, line)) {
            line.done = usageError("unknown option " + std::string(argument));
        }
    }
    return line;
}

int runTerminalForm(const CommandLine& line) {
    const bool typing = isatty(STDIN_FILENO) == 1;
    const bool watching = isatty(STDOUT_FILENO) == 1;
    // Line editing draws on the screen, so it needs both ends on the terminal; piped input or
    // output gets the plain line reader, untouched by the editing library.
    if (typing && watching) return runLineEditor(line.settings, line.plain, line.history);
    return runTerminal(std::cin, stdout, {.prompt = typing, .bell = watching, .plain = line.plain},
                       line.settings);
}

int run(const CommandLine& line) {
    if (line.done) return *line.done;
    if (line.script) {
        if (!line.settings.empty() || line.plain || !line.history || line.terminal ||
            !line.expression.empty()) {
            return usageError("--script takes one FILE and no other option");
        }
        return runScriptFile(*line.script);
    }
    if (line.expression.empty()) return runTerminalForm(line);
    if (line.terminal) return usageError("--terminal takes no EXPRESSION");
    const std::size_t first = line.expression.find_first_not_of(" \t");
    if (first == std::string::npos) return usageError("no expression to calculate");
    if (line.expression[first] == ':') {
        return usageError(
            "the : commands belong to the terminal calculator; the settings are options");
    }
    return runOneShot(line.settings, line.expression, line.plain, stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Run under the user's locale like any desktop program: nothing in the calculator may depend
    // on it, and the tests run under a French one to prove that.
    std::setlocale(LC_ALL, "");
    return run(readCommandLine(argc, argv));
}
