// What the window does with its record on disk, without a toolkit: it keeps the record in its
// journal as it changes, brings back the record the last window left, and has the status line
// say, once, when the record stops being kept and when it is kept again.
//
// The texts it hands back are for the status line, in French, UTF-8; empty when there is
// nothing to say.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine_state.h"
#include "ui/record_journal.h"

namespace abaquin {

class RecordKeeper {
  public:
    explicit RecordKeeper(JournalOptions options = {});

    // The engine's record is now `record`, its first `unchanged` bytes those it held at the
    // previous call.
    std::string recordChanged(std::string_view record, std::size_t unchanged);
    // What has been written reaches the disk.
    std::string sync();
    // The user chose to end the window: its record is only offered at the next start.
    void finish();

    // At start, once the window is drawn: the record the last window left. One that ended
    // without the user's choice is put into `state` at once; one the user chose to end is only
    // offered, see offered() and takeOffered().
    std::string restoreLeftRecord(EngineState& state);
    bool offered() const { return left_.found(); }
    // Puts the offered record into `state`, before the record this window holds already.
    std::string takeOffered(EngineState& state);

  private:
    // The left record now lives in this window's journal: its own file goes.
    void dropLeft();
    std::string news(JournalNews news);

    RecordJournal journal_;
    LeftRecord left_;
    bool failureSaid_ = false;
};

}  // namespace abaquin
