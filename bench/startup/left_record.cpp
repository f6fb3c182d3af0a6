// left_record: the journal a window killed after weeks of use leaves behind, for the start-up
// benchmark to start abaquin on; and the check that the window started on it took its record.
//
// usage: left_record write BYTES   writes, in the state folder ($XDG_STATE_HOME/abaquin), the
//                                  journal of a window killed after as many keypad calculations
//                                  as make a record of at least BYTES bytes, one entry per
//                                  calculation as the window writes them; prints its path and
//                                  the record's size in bytes
//        left_record check BYTES   exits 0 when the record a window left in the state folder is
//                                  that same record as a restore leaves it; says what differs
//                                  and exits 1 otherwise
//
// Both sides build the record the same way, from bench/keypad_session, so the check needs no
// copy of it. The journal is written by the window's own journal library, so it is read back as
// the window reads any journal.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/keypad_session.h"
#include "core/engine_state.h"
#include "ops/editing.h"
#include "tests/null_display.h"
#include "ui/record_journal.h"

namespace abaquin {
namespace {

constexpr const char* Usage = "usage: left_record write|check BYTES\n";

// Calculations of the keypad session, one at a time, until the record holds `bytes` bytes;
// `calculated` is called after each one.
template <class Calculated>
void buildRecord(EngineState& state, std::size_t bytes, Calculated calculated) {
    while (state.calculation.expressionText.size() < bytes) {
        enterCalculations(state, 1);
        calculated();
    }
}

std::string sizeText(std::size_t value) {
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

int write(std::size_t bytes) {
    NullDisplay display;
    EngineState state(display);
    RecordJournal journal;
    if (!journal.kept()) {
        std::fprintf(stderr, "left_record: %s\n", journal.failure().c_str());
        return 1;
    }
    bool kept = true;
    ExpressionRecord& record = state.calculation.expressionText;
    buildRecord(state, bytes, [&] {
        // What the window hands its journal when it shows the record after a calculation.
        if (kept)
            kept = journal.update(record.text(), record.unchangedPrefix()) == JournalNews::None;
        record.markShown();
    });
    if (kept) kept = journal.sync() == JournalNews::None;
    if (!kept) {
        std::fprintf(stderr, "left_record: %s\n", journal.failure().c_str());
        return 1;
    }
    // The journal is left as a kill leaves it: not finished, so the next window restores it.
    std::printf("%s %s\n", journal.path().c_str(), sizeText(record.size()).c_str());
    return 0;
}

int check(std::size_t bytes) {
    NullDisplay display;
    EngineState state(display);
    buildRecord(state, bytes, [] {});
    restoreRecord(state, state.calculation.expressionText.text());
    const std::string& expected = state.calculation.expressionText.text();
    const LeftRecord left = findLeftRecord();
    if (!left.failure().empty() || !left.setAside().empty()) {
        std::fprintf(stderr, "left_record: the state folder holds a damaged journal\n");
        return 1;
    }
    if (!left.found()) {
        std::fprintf(stderr, "left_record: no record was left in the state folder\n");
        return 1;
    }
    if (left.text() != expected) {
        std::fprintf(stderr, "left_record: the record left holds %s bytes, not the %s expected\n",
                     sizeText(left.text().size()).c_str(), sizeText(expected.size()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace abaquin

int main(int argc, char** argv) {
    std::size_t bytes = 0;
    const std::string_view size = argc == 3 ? argv[2] : "";
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), bytes);
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (error != std::errc() || end != size.data() + size.size() || bytes == 0 ||
        (mode != "write" && mode != "check")) {
        std::fputs(abaquin::Usage, stderr);
        return 2;
    }
    return mode == "write" ? abaquin::write(bytes) : abaquin::check(bytes);
}
