// The window's record kept on disk as it grows, so that a crash, a kill, a logout or a power cut
// loses nothing of it; and, at start, what the last window left.
//
// Each window owns one journal, a file of its own in the state folder (see state_dir.h), locked
// for the window's life so that no other window reads it as left. The journal is append-only: a
// change of the record is one entry holding the bytes from the first one changed, so a key costs
// a few bytes whatever the record's size. Every entry carries its length and checksums chained
// through the whole file, so a torn last write is recognised and dropped, and a damaged file is
// never read as text. Now and then the file is written again as one entry, through a new file
// renamed over it, so that it stays within a small multiple of the record's size.
//
// Failing to keep the record never stops the calculator: the journal says why, in French, and
// tries again later with the whole record.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

// What a call changed in whether the record is kept, for the window to say it once.
enum class JournalNews {
    None,
    Stopped,    // the record is not being kept any more; failure() says why
    KeptAgain,  // it is kept again, whole, after a failure
};

struct JournalOptions {
    // How long after a failure the next change tries again.
    std::chrono::milliseconds retryAfter{5000};
    // The file is written again as one entry when it would grow beyond four times the record
    // and this many bytes.
    std::size_t compactSlack = 64 * 1024;
};

class RecordJournal {
  public:
    // Makes the window's journal, empty, in the state folder. A failure is kept in failure().
    explicit RecordJournal(JournalOptions options = {});
    // Leaves the journal as a crash would: the next start restores its record.
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // The record is now `record` (the engine's Windows-1252 bytes), whose first `unchanged`
    // bytes are those it held at the previous call; only the bytes after them are written. The
    // entry is in the file when this returns (it survives a kill); sync() makes it durable.
    JournalNews update(std::string_view record, std::size_t unchanged);
    // What has been written reaches the disk. The window calls it at most a second after a
    // finished calculation.
    JournalNews sync();
    // The user chose to end: the journal is marked as ended by choice, so that the next start
    // only offers its record, and closed. An empty record leaves no journal.
    void finish();

    bool kept() const { return failure_.empty(); }
    // Why the record is not being kept (UTF-8, French: the file or folder, then the reason);
    // empty while it is.
    const std::string& failure() const { return failure_; }
    // The journal's file; empty before one was made.
    const std::string& path() const { return path_; }

  private:
    JournalNews writeWhole(std::string_view record);
    JournalNews fail(const std::string& where, int error);

    JournalOptions options_;
    std::string path_;
    int fd_ = -1;                  // the open journal, locked; -1 when there is none
    std::size_t recordSize_ = 0;   // the size of the record the file holds
    std::uint64_t fileSize_ = 0;   // the bytes of the file that are entries written whole
    std::uint32_t checksum_ = 0;   // the chained checksum of those bytes
    bool unsynced_ = false;        // written since the last sync
    bool folderUnsynced_ = false;  // a new file name not yet made durable in its folder
    bool rewriteNeeded_ = false;   // the file is gone: the next change writes the record whole
    bool finished_ = false;
    std::string failure_;
    std::chrono::steady_clock::time_point retryAt_{};
};

// What the window that ended last left: the record of the journal modified last among those no
// live window holds. The journal chosen stays locked while this lives, so that no other window
// starting meanwhile takes it too.
class LeftRecord {
  public:
    LeftRecord() = default;
    LeftRecord(LeftRecord&& other) noexcept;
    LeftRecord& operator=(LeftRecord&& other) noexcept;
    ~LeftRecord();

    bool found() const { return fd_ >= 0; }
    const std::string& text() const { return text_; }  // Windows-1252, as the engine wrote it
    // Whether the user chose to end that window: its record is then only offered.
    bool endedByChoice() const { return endedByChoice_; }
    // Damaged journals found on the way, renamed to NAME.damaged and left there: their paths.
    const std::vector<std::string>& setAside() const { return setAside_; }
    // Why the state folder could not be read or a damaged journal not set aside (French).
    const std::string& failure() const { return failure_; }

    // The record now lives in another journal, written and synced: this one's file goes.
    void discard();

  private:
    friend LeftRecord findLeftRecord(std::size_t keep);

    int fd_ = -1;
    std::string path_;
    std::string text_;
    bool endedByChoice_ = false;
    std::vector<std::string> setAside_;
    std::string failure_;
};

// Looks through the state folder at start. Journals no live window holds are read: the one
// modified last that holds a record is returned, damaged ones are set aside, and of the others
// the `keep` newest holding a record stay, the rest are removed.
LeftRecord findLeftRecord(std::size_t keep = 3);

}  // namespace abaquin
