// The terminal calculator: `abaquin-cli` without arguments. Each line the user types is typed
// into the expression field and evaluated with Enter, as in keyboard mode on the window; a line
// starting with ':' is a command that reaches the rest of the window (mode, base, decimals,
// angle, rate, memory, editing keys, conversion). Names of functions (`sqrt(9)`) are turned into
// the calculator's own form (`(9)V`) first (cli/function_names.h). Everything goes through the
// headless window's events, so the terminal shows exactly what the window would.
//
// After a calculation it prints, in UTF-8:
//
//   [status shown with a beep while the line was typed]   (only when a character was refused)
//     LAST LINE OF THE EXPRESSION FIELD                   (two blanks in front)
//   = RESULT FIELD
//   [STATUS LINE]
//
// After a command it prints the expression line, "= RESULT" and "M = MEMORY" when they changed
// (the memory always for the memory commands), then the status line in brackets.
#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

struct TerminalOptions {
    bool prompt =
        false;           // write "> " before each line and a greeting: standard input is a terminal
    bool bell = false;   // sound a beep as the BEL character: standard output is a terminal
    bool plain = false;  // results without digit grouping or leading blank, for scripts
};

// The longest line the terminal takes, in bytes: a terminal's own line editing stops at 4095
// characters, and each character typed into the window costs a look at the whole line, so a
// line piped in much longer would take long to type.
inline constexpr std::size_t LongestLine = 4096;

// What the last line handled came to.
struct LineOutcome {
    // Something was refused (a character, a name, a command), or the calculator reported an
    // error or a notice: anything that beeps, and the terminal's own refusals.
    bool failed = false;
    std::vector<std::string> complaints;  // UTF-8: the messages that said why, in order
    std::string result;                   // UTF-8: the result field afterwards
};

// A setting made before the first line, from a command-line option.
struct Setting {
    std::string command;   // the terminal's command that makes it, ":mode" for --mode
    std::string argument;  // UTF-8, as given
};

class Terminal;

// One calculator on the terminal, line after line.
class TerminalSession {
  public:
    // `output` may be null: the session then prints nothing and only keeps the outcomes.
    TerminalSession(std::FILE* output, TerminalOptions options);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Makes the settings in their order, printing nothing; false, with the calculator's reason
    // on `errors`, at the first one it refuses.
    bool applySettings(const std::vector<Setting>& settings, std::FILE* errors);
    void greet();
    // Handles one line, without its line feed; false once the user asked to leave.
    bool handle(std::string_view line);
    // Says that a line longer than LongestLine was skipped.
    void refuseLongLine();
    const LineOutcome& outcome() const;

  private:
    std::unique_ptr<Terminal> terminal_;
};

// Reads lines from `input` until ":quit" or the end of the input, after the settings; returns the
// exit status.
int runTerminal(std::istream& input, std::FILE* output, TerminalOptions options,
                const std::vector<Setting>& settings);

// The commands' names (":mode", ":conv"...), in the order the help lists them.
std::vector<std::string_view> commandNames();

}  // namespace abaquin
