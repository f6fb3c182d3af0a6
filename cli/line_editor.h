// The terminal calculator with line editing, for a person at a terminal: the arrows, Home and
// End, Ctrl+R to search the lines typed before, and Tab to complete (cli/completion.h). The lines
// typed are kept from one run to the next (cli/history_file.h). Ctrl+C drops the line being
// typed and waits for a new one, as shells do; Ctrl+D on an empty line or :quit ends the run.
#pragma once

#include <vector>

#include "cli/terminal.h"

namespace abaquin {

// Runs the terminal calculator on standard input and output, which must both be terminals;
// returns the exit status. Without `keepHistory` the history of earlier runs is neither read
// nor added to.
int runLineEditor(const std::vector<Setting>& settings, bool plain, bool keepHistory);

}  // namespace abaquin
