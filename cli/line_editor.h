// The terminal calculator with line editing, for a person at a terminal: the arrows, Home and
// End, Ctrl+R to search the lines typed before, and Tab to complete (cli/completion.h). The
// history is of this run only and is never written anywhere.
#pragma once

#include <vector>

#include "cli/terminal.h"

namespace abaquin {

// Runs the terminal calculator on standard input and output, which must both be terminals;
// returns the exit status.
int runLineEditor(const std::vector<Setting>& settings, bool plain);

}  // namespace abaquin
