// Where Abaquin keeps what outlives the process (the window's record journal, the terminal's
// history): $XDG_STATE_HOME/abaquin, or ~/.local/state/abaquin when that variable is unset or
// not an absolute path, as the XDG base directory rules say. Only the user may enter it.
#pragma once

#include <string>

namespace abaquin {

struct StateDir {
    std::string path;     // the folder, without a trailing '/'; empty when there is none
    std::string failure;  // UTF-8, French: why the folder cannot be used; empty when it can
};

// Finds the folder, making it and the missing folders above it (mode 0700) when needed. Reads
// the environment; writes nothing but those folders.
StateDir openStateDir();

}  // namespace abaquin
