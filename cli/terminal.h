// The terminal calculator: `abaquin-cli` without arguments. Each line the user types is typed
// into the expression field and evaluated with Enter, as in keyboard mode on the window; a line
// starting with ':' is a command that reaches the rest of the window (mode, base, decimals,
// angle, rate, memory, editing keys, conversion). Everything goes through the headless window's
// events, so the terminal shows exactly what the window would.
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

#include <cstdio>
#include <istream>

namespace abaquin {

struct TerminalOptions {
    bool prompt =
        false;          // write "> " before each line and a greeting: standard input is a terminal
    bool bell = false;  // sound a beep as the BEL character: standard output is a terminal
};

// Reads lines from `input` until ":quit" or the end of the input; returns the exit status.
int runTerminal(std::istream& input, std::FILE* output, TerminalOptions options);

}  // namespace abaquin
