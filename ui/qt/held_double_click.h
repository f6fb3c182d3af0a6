// What a double click selected in a text field, held while its button stays down over it: as
// the pointer moves, even within the selection, Qt's fields would select again by their own
// rule (the word under the pointer, or from the start to the pointer).
#pragma once

#include <Qt>
#include <optional>
#include <utility>

namespace abaquin {

class HeldDoubleClick {
  public:
    // The double click selected the text from position `from` to `to`.
    void hold(int from, int to) { held_.emplace(from, to); }
    // A new press ends the hold.
    void release() { held_.reset(); }
    // Whether a move with `buttons` down to the text position `at()` leaves the selection as it
    // is; the position is only looked for while a selection is held.
    template <typename Position>
    bool keeps(Qt::MouseButtons buttons, Position at) const {
        if (!held_ || (buttons & Qt::LeftButton) == 0) return false;
        const int position = at();
        return position >= held_->first && position <= held_->second;
    }

  private:
    std::optional<std::pair<int, int>> held_;
};

}  // namespace abaquin
