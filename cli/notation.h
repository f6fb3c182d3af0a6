// A calculation line as people write it on a terminal, read into the keys the calculator types
// into its expression field, or refused whole before anything is typed. Names of functions
// become the calculator's form first (cli/function_names.h); then
//   - a '-' where no operand stands before it (line start, after an operator or '(') is the sign
//     key, and so is '~';
//   - a number, a constant or ')' directly before '(' or a constant multiplies: 2(3+4) is 2x(3+4);
//   - A+B%, A-B% and AxB% are the calculator's percent-plus, percent-less and percent keys;
//   - a comma is digit grouping only before exactly three digits; any other comma is refused;
//   - every character must be one the expression field takes in the mode and base in force.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/engine_state.h"

namespace abaquin {

// The terminal's text as Windows-1252, one byte per keystroke as the window's keyboard sends it,
// or the French message that tells why the text cannot be typed.
struct Converted {
    std::string bytes;
    std::string refusal;  // UTF-8; empty when the text converted
};
Converted toWindowText(std::string_view utf8);

struct ReadLine {
    std::string keys;     // Windows-1252: what is typed into the expression field
    std::string refusal;  // UTF-8, French: why nothing is typed, naming the place; empty if typed
    // A function that the calculator takes only in SCIENCE, named outside that mode: nothing is
    // typed, and its key tells the user why.
    char scienceOnlyCode = 0;
    bool refusedKey = false;  // the refusal is the field's own, which beeps
};

// Reads `utf8` (one line, without its line feed) in the mode and base of `state`, which only
// lends its settings: nothing changes.
ReadLine readCalculation(std::string_view utf8, EngineState& state);

}  // namespace abaquin
