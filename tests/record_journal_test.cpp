// The record journal: what a window leaves in it comes back as it was, whatever cut the window
// short, and nothing else does; failing to write it is said and mended.
#include "ui/record_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/expression_record.h"
#include "ui/state_dir.h"

namespace abaquin {
namespace {

using namespace std::chrono_literals;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::size_t sizeOf(const std::string& path) {
    struct stat found {};
    EXPECT_EQ(stat(path.c_str(), &found), 0) << path;
    return static_cast<std::size_t>(found.st_size);
}

mode_t modeOf(const std::string& path) {
    struct stat found {};
    EXPECT_EQ(stat(path.c_str(), &found), 0) << path;
    return found.st_mode & 0777;
}

// The record as a window changes it, handing each change to its journal as the field is told.
struct Window {
    explicit Window(JournalOptions options = {}) : journal(options) {}
    JournalNews show() {
        const JournalNews news = journal.update(record.text(), record.unchangedPrefix());
        record.markShown();
        return news;
    }
    ExpressionRecord record;
    RecordJournal journal;
};

// Every test keeps its journals in a state folder of its own, never the user's.
class RecordJournalTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old;
        char pattern[] = "/tmp/abaquin-journal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        setenv("XDG_STATE_HOME", scratch_.c_str(), 1);
    }
    void TearDown() override {
        if (oldState_) {
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        std::filesystem::remove_all(scratch_);
    }

    std::string folder() const { return scratch_ + "/abaquin"; }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder().c_str())) {
            while (const dirent* item = readdir(dir)) {
                const std::string name = item->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // What the next start finds when a window was killed with `bytes` in its journal.
    LeftRecord findWith(const std::string& bytes) {
        EXPECT_EQ(openStateDir().path, folder());
        writeFile(folder() + "/record-left.journal", bytes);
        return findLeftRecord();
    }

    std::string scratch_;

  private:
    std::optional<std::string> oldState_;
};

// The file format, written here byte by byte, so that journals left by this version stay
// readable by the next: the header and five entries (three that add to the record, an empty one
// that drops its last byte, and the end mark), with checksums made by zlib's crc32.
TEST_F(RecordJournalTest, ReadsTheFileFormatAsWritten) {
    const std::string hex =
        "4142514a524e4c3108070605040302013dcc5a1a57000000000000000003000000000000001cc91b8e312b"
        "322d052ee15703000000000000000600000000000000a2279efd203d20330d0ae38e0dfb57080000000000"
        "00000300000000000000a820506234f735eb5ee9f8570a000000000000000000000000000000c69d6fe3c6"
        "9d6fe3450a000000000000000000000000000000a089a302a089a302";
    std::string bytes;
    for (std::size_t at = 0; at < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    const LeftRecord left = findWith(bytes);
    EXPECT_EQ(left.setAside(), std::vector<std::string>{});
    EXPECT_EQ(left.text(), "1+2 = 3\r4\xF7");
    EXPECT_TRUE(left.endedByChoice());
}

// Each change is checked as a kill right after it would leave the journal: a copy of the file,
// which no live window holds, is what the next start reads.
TEST_F(RecordJournalTest, RestoresTheRecordAfterEveryKindOfChange) {
    Window window;
    ASSERT_TRUE(window.journal.kept()) << window.journal.failure();
    ExpressionRecord& record = window.record;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"typing", [&] { record += "12+3"; }},
        {"a finished line with bytes above 127",
         [&] {
             record +=
                 "\xF7"
                 "4 = 7\r\n";
         }},
        {"a backspace", [&] { record.dropLast(1); }},
        {"more lines", [&] { record += "5*6 = 30\r\n"; }},
        {"a byte changed in the middle", [&] { record.setChar(1, '9'); }},
        {"bytes inserted in the middle", [&] { record.insert(3, "(8)"); }},
        {"nothing changed", [] {}},
        {"a zero byte", [&] { record += std::string(1, '\0'); }},
        {"clear all", [&] { record.clear(); }},
        {"a new record after it", [&] { record += "7-1 = 6\r\n"; }},
        {"the whole text written again the same", [&] { record.assign(record.text()); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(window.show(), JournalNews::None);
        LeftRecord left = findWith(contentsOf(window.journal.path()));
        EXPECT_EQ(left.found(), !record.empty());
        EXPECT_EQ(left.text(), record.text());
        EXPECT_FALSE(left.endedByChoice());
        EXPECT_TRUE(left.setAside().empty());
        left.discard();
    }
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(window.journal.path()), 0600u);
}

TEST_F(RecordJournalTest, AKilledWindowIsRestoredOnceAndAChosenEndOnlyOffered) {
    {
        Window window;
        window.record += "1+2 = 3\r\n";
        window.show();
        EXPECT_EQ(window.journal.sync(), JournalNews::None);
    }
    LeftRecord killed = findLeftRecord();
    EXPECT_TRUE(killed.found());
    EXPECT_FALSE(killed.endedByChoice());
    EXPECT_EQ(killed.text(), "1+2 = 3\r\n");
    {
        // The next window takes the record over, and the file it came from goes.
        Window window;
        window.record += killed.text();
        window.show();
        window.journal.sync();
        killed.discard();
        EXPECT_EQ(files().size(), 1u);
        window.record += "4";
        window.show();
        window.journal.finish();
    }
    LeftRecord chosen = findLeftRecord();
    EXPECT_TRUE(chosen.found());
    EXPECT_TRUE(chosen.endedByChoice());
    EXPECT_EQ(chosen.text(), "1+2 = 3\r\n4");
    chosen.discard();

    // A window ended by choice with an empty record leaves nothing, killed it leaves nothing to
    // restore.
    Window().journal.finish();
    { Window killedEmpty; }
    EXPECT_FALSE(findLeftRecord().found());
    EXPECT_TRUE(files().empty());
}

// A write cut at any byte, or a file left filled with zeros where the write should be, gives
// back the record of the last entry written whole.
TEST_F(RecordJournalTest, ATornLastEntryIsDroppedWhereverItIsCut) {
    std::vector<std::pair<std::size_t, std::string>> written;  // file size, record
    std::string bytes;
    {
        Window window;
        written.emplace_back(sizeOf(window.journal.path()), "");
        for (const char* more : {"1+2 = 3\r\n", "4*5", " = 20\r\n"}) {
            window.record += more;
            window.show();
            written.emplace_back(sizeOf(window.journal.path()), window.record.text());
        }
        bytes = contentsOf(window.journal.path());
        std::filesystem::remove(window.journal.path());
    }
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::string expected;
        for (const auto& [size, record] : written) {
            if (size <= cut) expected = record;
        }
        for (const bool zeros : {false, true}) {
            SCOPED_TRACE(zeros ? "zeros to the end" : "cut");
            std::string left = bytes.substr(0, cut);
            if (zeros) left.resize(bytes.size(), '\0');
            LeftRecord found = findWith(left);
            EXPECT_EQ(found.text(), expected);
            EXPECT_TRUE(found.setAside().empty());
            EXPECT_EQ(found.failure(), "");
            found.discard();
        }
    }
}

// A byte changed anywhere before the last entry is damage: the journal is set aside as it was,
// the next window starts empty, even with an older journal intact beside it.
TEST_F(RecordJournalTest, ADamagedJournalIsSetAsideAndNothingRestored) {
    std::string older;
    std::string bytes;
    std::size_t beforeLast = 0;
    {
        Window window;
        window.record += "9-1 = 8\r\n";
        window.show();
        older = contentsOf(window.journal.path());
        window.record.clear();
        window.record += "1+2 = 3\r\n";
        window.show();
        window.record += "4";
        window.show();
        beforeLast = sizeOf(window.journal.path());
        window.record += "*5";
        window.show();
        bytes = contentsOf(window.journal.path());
    }
    std::filesystem::remove_all(folder());
    const std::string olderPath = folder() + "/record-older.journal";
    const std::string path = folder() + "/record-left.journal";
    for (std::size_t at = 0; at < beforeLast; ++at) {
        for (const int flip : {0x01, 0x80, 0xFF}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " flipped by " << flip);
            std::filesystem::create_directories(folder());
            writeFile(olderPath, older);
            // The damaged journal is the one left last.
            timespec past[2] = {{1, 0}, {1, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, olderPath.c_str(), past, 0), 0);
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            LeftRecord found = findWith(damaged);
            EXPECT_FALSE(found.found());
            EXPECT_EQ(found.text(), "");
            ASSERT_EQ(found.setAside(), std::vector<std::string>{path + ".damaged"});
            EXPECT_EQ(contentsOf(path + ".damaged"), damaged);
            EXPECT_EQ(files(), (std::vector<std::string>{"record-left.journal.damaged",
                                                         "record-older.journal"}));
            std::filesystem::remove_all(folder());
        }
    }
    // A second damaged journal of the same name never takes the first one's place.
    std::filesystem::create_directories(folder());
    writeFile(path, "not a journal");
    EXPECT_EQ(findLeftRecord().setAside(), std::vector<std::string>{path + ".damaged"});
    writeFile(path, "nor this");
    EXPECT_EQ(findLeftRecord().setAside(), std::vector<std::string>{path + ".2.damaged"});
    EXPECT_EQ(contentsOf(path + ".damaged"), "not a journal");
}

TEST_F(RecordJournalTest, TwoWindowsKeepTwoJournalsAndTheOneLeftLastComesBack) {
    auto first = std::make_unique<Window>();
    auto second = std::make_unique<Window>();
    EXPECT_NE(first->journal.path(), second->journal.path());
    first->record += "1+2";
    first->show();
    second->record += "3*4";
    second->show();
    // Live windows' journals are neither read nor touched.
    EXPECT_FALSE(findLeftRecord().found());
    EXPECT_EQ(files().size(), 2u);

    second.reset();
    LeftRecord found = findLeftRecord();
    EXPECT_EQ(found.text(), "3*4");
    found = LeftRecord();

    // File times are coarse: the first window's last change must come visibly later.
    std::this_thread::sleep_for(50ms);
    first->record += " = 3\r\n";
    first->show();
    first.reset();
    found = findLeftRecord();
    EXPECT_EQ(found.text(), "1+2 = 3\r\n");
    // The other stays, for a while, beside it.
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(RecordJournalTest, OnlyAFewOldJournalsAreKept) {
    for (int n = 0; n < 6; ++n) {
        Window window;
        window.record += std::to_string(n);
        window.show();
        std::this_thread::sleep_for(20ms);
    }
    LeftRecord found = findLeftRecord(2);
    EXPECT_EQ(found.text(), "5");
    EXPECT_EQ(files().size(), 3u);
}

// However long the record's life, the file stays within a small multiple of it, and a key adds
// a few bytes to it whatever the record's size.
TEST_F(RecordJournalTest, CompactingKeepsTheFileSmallAndAppendsStaySmall) {
    constexpr std::size_t Slack = 1024;
    auto window = std::make_unique<Window>(JournalOptions{.compactSlack = Slack});
    ExpressionRecord& record = window->record;
    std::size_t size = sizeOf(window->journal.path());
    int compactions = 0;
    for (int key = 1; key <= 20000; ++key) {
        if (key % 7000 == 0) {
            record.clear();
        } else if (key % 13 == 0) {
            record.dropLast(1);
        } else if (key % 10 == 0) {
            record += " = 1\r\n";
        } else {
            record += static_cast<char>('0' + key % 10);
        }
        window->show();
        const std::size_t now = sizeOf(window->journal.path());
        ASSERT_LE(now, 4 * record.size() + Slack + 64) << key;
        if (now < size || now - size > 64) {
            ++compactions;
            ASSERT_LE(now, record.size() + 64) << key;
        }
        size = now;
    }
    EXPECT_GT(compactions, 10);
    const std::string text = record.text();
    window.reset();
    EXPECT_EQ(findLeftRecord().text(), text);
}

// A state folder that cannot be made: the window is told why, keeps its record, and once the
// folder can be made the whole record is kept again.
TEST_F(RecordJournalTest, AFolderThatCannotBeMadeIsSaidAndTriedAgain) {
    const std::string blocked = scratch_ + "/file";
    writeFile(blocked, "");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    Window window({.retryAfter = 0ms, .compactSlack = 64 * 1024});
    EXPECT_FALSE(window.journal.kept());
    EXPECT_EQ(window.journal.failure(),
              blocked + "/abaquin : un élément du chemin n'est pas un dossier");
    window.record += "1+2 = 3\r\n";
    EXPECT_EQ(window.show(), JournalNews::None);  // said once already

    std::filesystem::remove(blocked);
    window.record += "4";
    EXPECT_EQ(window.show(), JournalNews::KeptAgain);
    EXPECT_TRUE(window.journal.kept());
    EXPECT_EQ(window.journal.failure(), "");
    window.record += "5";
    window.show();
    const std::string copy = blocked + "/abaquin/record-copy.journal";
    writeFile(copy, contentsOf(window.journal.path()));
    EXPECT_EQ(findLeftRecord().text(), "1+2 = 3\r\n45");
}

// The folder removed by hand under a live window: the next sync sees the file gone and the next
// change makes it again, whole.
TEST_F(RecordJournalTest, AJournalRemovedUnderAWindowIsMadeAgain) {
    auto window = std::make_unique<Window>();
    window->record += "1+2 = 3\r\n";
    window->show();
    std::filesystem::remove_all(folder());
    EXPECT_EQ(window->journal.sync(), JournalNews::None);
    window->record += "4";
    EXPECT_EQ(window->show(), JournalNews::None);
    EXPECT_TRUE(window->journal.kept());
    window.reset();
    EXPECT_EQ(findLeftRecord().text(), "1+2 = 3\r\n4");
}

// A write refused mid-life (here by a file size limit, as a full disk refuses it): said once in
// French, the record kept in memory, and written whole again at a change after the delay. Run in
// a child process, which alone gets the limit.
TEST_F(RecordJournalTest, AFailedWriteIsSaidOnceAndTriedAgainLater) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::string out;
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit old = limit;
        limit.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &limit);
        {
            Window window({.retryAfter = 500ms, .compactSlack = 64 * 1024});
            int stopped = 0;
            for (int key = 0; key < 400; ++key) {
                window.record += "12+";
                if (window.show() == JournalNews::Stopped) ++stopped;
                if (window.journal.sync() == JournalNews::Stopped) ++stopped;
            }
            out += "stopped " + std::to_string(stopped) + "\n" + window.journal.failure() + "\n";
            setrlimit(RLIMIT_FSIZE, &old);
            window.record += "4";
            window.show();
            out += "at once: " + std::string(window.journal.kept() ? "kept" : "not kept") + "\n";
            std::this_thread::sleep_for(600ms);
            window.record += "5";
            if (window.show() == JournalNews::KeptAgain) out += "kept again\n";
        }
        (void)!write(report[1], out.data(), out.size());
        _exit(0);
    }
    close(report[1]);
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<std::string> journals = files();
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(out, "stopped 1\n" + folder() + "/" + journals[0] +
                       " : le fichier dépasse la taille permise\nat once: not kept\nkept again\n");
    std::string expected;
    for (int key = 0; key < 400; ++key)
        expected += "12+";
    EXPECT_EQ(findLeftRecord().text(), expected + "45");
}

}  // namespace
}  // namespace abaquin
