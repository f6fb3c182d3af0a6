// libFuzzer target: the record journal as the next start reads it.
//
// Input: one byte of flags, then, with its bit 0 set, the rest as a journal file left by a window.
// Otherwise eight bytes seed the damage and the rest are a window's changes to its record, one a
// byte (typing a piece, backspaces, clear all, a byte changed in the middle, a sync), each handed
// to a real journal. The window is then killed, or ended by the user's choice with bit 1; the
// file is cut short at a random byte with bit 2, and random bytes of it flipped with bit 3. The
// damage is drawn from the seed, not from the input itself, so that it stays the random damage of
// life and never a forged checksum. Beside the sanitizers' checks:
//   - what the start restores is a record the window held whole at one of its changes, never
//     anything else; it is never empty, and it is ended by choice only when the window was,
//     with its last record;
//   - a journal left whole gives back the window's last record exactly;
//   - a journal cut short is never taken for damaged;
//   - a journal taken for damaged is restored from nothing and set aside byte for byte, never
//     deleted.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "core/expression_record.h"
#include "ui/record_journal.h"

namespace abaquin {
namespace {

constexpr std::string_view Pieces[] = {
    "1",
    "23",
    "+",
    "-",
    "*",
    "/",
    " = ",
    "\r\n",
    "\xF7",
    "\xE9",
    std::string_view("\0", 1),
    "(",
    ")",
    ".",
    "5%",
    "123456789",
};

std::string folder;  // the state folder, under a scratch XDG_STATE_HOME

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "journal_fuzzer: %s\n", why.c_str());
    std::abort();
}

void emptyFolder() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

// A journal file as it is: read as a window's journal, or set aside whole.
void readAsIs(std::string_view bytes) {
    const std::string path = folder + "/record-fuzz.journal";
    writeFile(path, bytes);
    const LeftRecord left = findLeftRecord();
    if (!left.setAside().empty()) {
        if (left.found()) fail("a damaged journal restored");
        if (left.setAside().size() != 1 || contentsOf(left.setAside()[0]) != bytes)
            fail("a damaged journal not set aside as it was");
    }
    if (left.found() && left.text().empty()) fail("an empty record restored");
}

void playWindow(const std::uint8_t* data, std::size_t size, std::uint8_t flags) {
    std::uint64_t seed = 0;
    for (std::size_t n = 0; n < 8; ++n)
        seed = (seed << 8) | data[n];
    // The records held, by their hashes: a record may be long, and held at every change.
    const auto hashOf = [](std::string_view text) { return std::hash<std::string_view>{}(text); };
    std::set<std::size_t> held = {hashOf("")};
    ExpressionRecord record;
    std::string path;
    {
        // A small slack, so that the journal is written whole again now and then.
        RecordJournal journal({.retryAfter = std::chrono::milliseconds(0), .compactSlack = 256});
        if (!journal.kept()) fail("no journal: " + journal.failure());
        for (std::size_t at = 8; at < size; ++at) {
            const std::uint8_t change = data[at];
            const std::string_view piece = Pieces[(change >> 3) % std::size(Pieces)];
            switch (change & 7) {
                case 4:
                    record.dropLast((change >> 3) % 4);
                    break;
                case 5:
                    record.clear();
                    break;
                case 6:
                    if (!record.empty()) record.setChar((change >> 3) % record.size(), piece[0]);
                    break;
                case 7:
                    journal.sync();
                    break;
                default:
                    record += piece;
            }
            journal.update(record.text(), record.unchangedPrefix());
            record.markShown();
            if (!journal.kept()) fail("not kept: " + journal.failure());
            held.insert(hashOf(record.text()));
        }
        path = journal.path();
        if ((flags & 2) != 0) journal.finish();
    }
    std::string bytes = contentsOf(path);
    const bool left = !bytes.empty() || std::filesystem::exists(path);
    std::mt19937_64 random(seed);
    const bool cut = (flags & 4) != 0 && !bytes.empty();
    const bool flipped = (flags & 8) != 0 && !bytes.empty();
    if (cut) bytes.resize(random() % bytes.size());
    if (flipped && !bytes.empty()) {
        for (std::uint64_t n = 1 + random() % 3; n > 0; --n) {
            bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        }
    }
    if (left) writeFile(path, bytes);

    const LeftRecord found = findLeftRecord();
    if (found.found() && found.text().empty()) fail("an empty record restored");
    if (held.count(hashOf(found.text())) == 0) fail("restored a record the window never held");
    if (found.endedByChoice() && ((flags & 2) == 0 || found.text() != record.text()))
        fail("ended by choice, but the window was not, or not with this record");
    if (!found.setAside().empty()) {
        if (!flipped) fail("a journal only cut short taken for damaged");
        if (found.found()) fail("a damaged journal restored");
        if (found.setAside().size() != 1 || contentsOf(found.setAside()[0]) != bytes)
            fail("a damaged journal not set aside as it was");
    }
    if (!cut && !flipped) {
        if (found.text() != record.text()) fail("a whole journal did not give the last record");
        if (found.endedByChoice() != ((flags & 2) != 0 && !record.empty()))
            fail("the end by choice was not read as written");
    }
}

}  // namespace
}  // namespace abaquin

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A scratch state folder, never the user's; tmpfs when there is one, where syncs cost little.
    char pattern[] = "/dev/shm/abaquin-journal-fuzz-XXXXXX";
    char fallback[] = "/tmp/abaquin-journal-fuzz-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (scratch == nullptr) scratch = mkdtemp(fallback);
    if (scratch == nullptr) abaquin::fail("no scratch folder");
    setenv("XDG_STATE_HOME", scratch, 1);
    abaquin::folder = std::string(scratch) + "/abaquin";
    static const std::string made = scratch;
    std::atexit([] { std::filesystem::remove_all(made); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace abaquin;
    if (size < 1) return 0;
    emptyFolder();
    const std::uint8_t flags = data[0];
    if ((flags & 1) != 0) {
        readAsIs(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else if (size >= 9) {
        playWindow(data + 1, size - 1, flags);
    }
    return 0;
}
