// The names a terminal user writes for the calculator's functions and constants: `sqrt(9)` for
// the key that the calculator's own form writes `9V`. The names are turned into that form before
// a line is typed into the expression field, so the calculator itself never sees them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

struct FunctionName {
    std::string_view name;     // UTF-8
    char code;                 // Windows-1252: an operator code, or a constant's character
    std::string_view meaning;  // French (Windows-1252), for the help
};

// The functions, written before their parenthesised argument: the operator rows
// (numbers/operators.h) that have a name and can be typed, each acting on one value.
std::span<const FunctionName> functionNames();

// The constants, written alone.
std::span<const FunctionName> constantNames();

// The factorial has its key on the window's keypad only; a typed line cannot hold it.
inline constexpr char FactorialCode = '!';
inline constexpr std::string_view FactorialRefusal =
    "La factorielle (n!, fact(n)) ne peut pas être tapée : elle n'existe que sur la touche x! de "
    "la fenêtre.";

struct Translation {
    std::string text;  // UTF-8: the line with every name turned into the calculator's form
    std::vector<std::size_t> origins;  // for each byte of `text`, where in the line it comes from
    std::string refusal;  // UTF-8, French: why the line cannot be typed; empty when it can
    // A function that the calculator takes only in SCIENCE, named outside that mode: nothing is
    // typed, and its key tells the user why.
    char scienceOnlyCode = 0;
};

// Turns `name(argument)` into `(argument)CODE` and each constant's name into its character,
// the argument translated the same way. A run of letters that is neither names nor letters the
// calculator takes (an unknown word) refuses the whole line; so does a function without its
// parenthesised argument. One letter alone is left for the calculator to take or refuse.
Translation translateNames(std::string_view line, bool science);

}  // namespace abaquin
