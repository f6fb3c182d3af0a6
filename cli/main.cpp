// abaquin-cli: the calculator without a window. Without arguments (or with `--terminal`) it is an
// interactive calculator on the terminal, with line editing when a person types at it; with an
// expression it prints that expression's result and ends; `--script FILE` plays an event script
// against a headless window and prints the state at each `show` as one JSON line.
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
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
    "usage: abaquin-cli [--terminal]\n"
    "       abaquin-cli [--mode MODE] [--base N] [--dec N] [--angle UNIT] [--rate R] [--]\n"
    "                   EXPRESSION...\n"
    "       abaquin-cli --script FILE\n"
    "       abaquin-cli --help | --version\n"
    "Without arguments, or with --terminal, runs the calculator on the terminal (:help lists its\n"
    "commands). With an EXPRESSION (its words joined by blanks, sqrt(2) or 2+3x4), prints its\n"
    "result and exits with 0, or prints the calculator's message on standard error and exits\n"
    "with 1; the options set the mode (NORMAL, FINANCE, SCIENCE, sexa), the base, the number of\n"
    "decimals, the angle unit (DEG, RAD, GRA) and the tax rate first. With --script, plays the\n"
    "event script FILE (- for standard input) and prints the calculator's state at each `show`\n"
    "line as one JSON object. See abaquin-cli(1).\n";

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

// The command line of the one-shot form: settings, then the words of the expression.
int runCommandLine(int argc, char** argv) {
    std::vector<Setting> settings;
    std::string line;
    bool optionsEnded = false;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (optionsEnded || !argument.starts_with("--")) {
            if (!line.empty()) line += ' ';
            line += argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help") {
            write(stdout, Usage);
            return 0;
        }
        if (argument == "--version") {
            write(stdout, "abaquin-cli (" + cp1252ToUtf8(message(MessageId::Version)) + ")\n");
            return 0;
        }
        const std::string_view name = argument.substr(0, argument.find('='));
        const auto option = std::find_if(std::begin(SettingOptions), std::end(SettingOptions),
                                         [&](const auto& known) { return known.first == name; });
        if (option == std::end(SettingOptions)) {
            return usageError("unknown option " + std::string(argument));
        }
        if (name.size() < argument.size()) {
            settings.push_back(
                {std::string(option->second), std::string(argument.substr(name.size() + 1))});
        } else if (at + 1 < argc) {
            settings.push_back({std::string(option->second), argv[++at]});
        } else {
            return usageError(std::string(name) + " needs a value");
        }
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
        return usageError("no expression to calculate");
    }
    if (line[line.find_first_not_of(" \t")] == ':') {
        return usageError(
            "the : commands belong to the terminal calculator; the settings are options");
    }
    return runOneShot(settings, line, stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Run under the user's locale like any desktop program: nothing in the calculator may depend
    // on it, and the tests run under a French one to prove that.
    std::setlocale(LC_ALL, "");

    if (argc == 1 || (argc == 2 && std::string_view(argv[1]) == "--terminal")) {
        const bool typing = isatty(STDIN_FILENO) == 1;
        const bool watching = isatty(STDOUT_FILENO) == 1;
        // Line editing draws on the screen, so it needs both ends on the terminal; piped input or
        // output gets the plain line reader, untouched by the editing library.
        if (typing && watching) return runLineEditor();
        return runTerminal(std::cin, stdout, {.prompt = typing, .bell = watching});
    }
    const std::string_view first = argv[1];
    if (first == "--script" || first == "--terminal") {
        if (argc != 3 || first != "--script") return usageError("--script takes one FILE");
        return runScriptFile(argv[2]);
    }
    return runCommandLine(argc, argv);
}
