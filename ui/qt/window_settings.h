// The one setting the window keeps between runs, in the desktop's own settings (QSettings, under
// ~/.config): whether it stays above the other windows. A script run neither reads nor writes it.
#pragma once

namespace abaquin {

// Whether the window stays above the others: yes until the user says otherwise.
bool keptOnTop();
void keepOnTop(bool onTop);

}  // namespace abaquin
