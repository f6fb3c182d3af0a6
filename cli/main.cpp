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

#include "cli/terminal.h"
#include "ui/script/headless_calculator.h"
#include "ui/script/script_player.h"

namespace {

using namespace abaquin;

constexpr std::string_view Usage =
    "usage: abaquin-cli [--terminal]\n"
    "       abaquin-cli --script FILE\n"
    "Without arguments, or with --terminal, runs the calculator on the terminal (:help lists its\n"
    "commands). With --script, plays the event script FILE (- for standard input) and prints the\n"
    "calculator's state at each `show` line as one JSON object.\n";

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int runScript(std::istream& input) {
    HeadlessCalculator calculator;
    return playScript(input, calculator, stdout, stderr);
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
