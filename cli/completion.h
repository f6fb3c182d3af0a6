// What the Tab key offers on the terminal: the commands, the names of functions and constants,
// and the words a command takes (modes, angle units, the units of :conv). Pure functions of the
// line, so that the line editor only hands them the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

// The characters that end the word being completed on `line`: blanks between a command's
// words, and the operators too in a calculation, so that `2/sq` completes `sq`.
std::string_view wordBreaks(std::string_view line);

struct Completions {
    std::vector<std::string> words;  // UTF-8, in the order they are listed
    char after = ' ';                // written after a single completed word
};

// The words that complete `word`, the word at the caret, where `before` is the line in front of
// it.
Completions completionsFor(std::string_view before, std::string_view word);

}  // namespace abaquin
