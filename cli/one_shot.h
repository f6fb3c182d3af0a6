// `abaquin-cli EXPRESSION...`: one line evaluated in a fresh calculator, for shell scripts.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/terminal.h"

namespace abaquin {

// The exit statuses: the result printed; an error or notice of the calculator; a setting the
// calculator refused, which the command line got wrong as it would an unknown option.
inline constexpr int OneShotResult = 0;
inline constexpr int OneShotError = 1;
inline constexpr int OneShotBadSetting = 2;

// Makes the settings in their order, then evaluates `line` as the terminal calculator would. On
// success prints the result field to `output`, alone on its line; otherwise prints what the
// calculator said (its status line, or the terminal's refusal) to `errors`.
// The line goes in whole, as a paste does, after a check of its length against the longest line
// the calculator evaluates; `plain` prints the result without digit grouping or leading blank.
int runOneShot(const std::vector<Setting>& settings, const std::string& line, bool plain,
               std::FILE* output, std::FILE* errors);

}  // namespace abaquin
