#include "ui/record_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <utility>

#include "ui/state_dir.h"
#include "ui/system_errors.h"

// The file, every number little-endian:
//   header  "ABQJRNL1", a random 8-byte id, checksum
//   entry   kind, at (8 bytes), length (8 bytes), checksum, `length` bytes, checksum
// Kind 'W': the record keeps its first `at` bytes and the entry's bytes follow them. Kind 'E',
// with the record's size as `at` and no bytes, ends a file whose window the user chose to close.
// Each checksum is the CRC-32 of every byte of the file before it that is not itself a
// checksum, so an entry cannot be lost, repeated or moved from another file unnoticed.

namespace abaquin {
namespace {

constexpr std::string_view Magic = "ABQJRNL1";
constexpr std::size_t FileHeaderSize = 8 + 8 + 4;
constexpr std::size_t EntryHeaderSize = 1 + 8 + 8 + 4;
constexpr std::size_t ChecksumSize = 4;
constexpr char WriteEntry = 'W';
constexpr char EndEntry = 'E';
constexpr std::string_view JournalPrefix = "record-";
constexpr std::string_view JournalSuffix = ".journal";
constexpr std::string_view PartSuffix = ".journal.part";
constexpr std::string_view DamagedSuffix = ".damaged";

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// CRC-32 (the zlib one) of the bytes before `bytes`, whose CRC-32 is `crc`, and `bytes`.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    std::uint32_t c = ~crc;
    for (const char ch : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return ~c;
}

void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int n = 0; n < bytes; ++n)
        out += static_cast<char>((value >> (8 * n)) & 0xFFu);
}

std::uint64_t numberAt(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int n = bytes - 1; n >= 0; --n)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(n)]);
    return value;
}

std::string fileHeader(std::uint64_t id, std::uint32_t& chain) {
    std::string out(Magic);
    putNumber(out, id, 8);
    chain = crc32(0, out);
    putNumber(out, chain, 4);
    return out;
}

// An entry following bytes whose chained checksum is `chain`, which becomes the entry's.
std::string entry(char kind, std::uint64_t at, std::string_view bytes, std::uint32_t& chain) {
    std::string out;
    out.reserve(EntryHeaderSize + bytes.size() + ChecksumSize);
    out += kind;
    putNumber(out, at, 8);
    putNumber(out, bytes.size(), 8);
    chain = crc32(chain, out);
    putNumber(out, chain, 4);
    out += bytes;
    chain = crc32(chain, bytes);
    putNumber(out, chain, 4);
    return out;
}

struct Reading {
    bool damaged = false;
    std::string text;
    bool endedByChoice = false;
};

// A torn write leaves the file cut short, or, on some file systems after a power cut, with zero
// bytes where the write should be. A bad entry is the torn last one when nothing but zeros
// follows what it should hold; anything written after it means the file was damaged.
std::size_t writtenSize(std::string_view bytes) {
    std::size_t size = bytes.size();
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    return size;
}

Reading readJournal(std::string_view bytes) {
    Reading reading;
    const std::size_t size = bytes.size();
    const std::size_t written = writtenSize(bytes);
    std::uint32_t chain = 0;
    if (size >= FileHeaderSize) chain = crc32(0, bytes.substr(0, Magic.size() + 8));
    if (size < FileHeaderSize || bytes.substr(0, Magic.size()) != Magic ||
        numberAt(bytes, 16, 4) != chain) {
        // Made and cut short before its first entry, there is nothing to read.
        reading.damaged = !(written <= FileHeaderSize &&
                            Magic.starts_with(bytes.substr(0, std::min(written, Magic.size()))));
        return reading;
    }
    std::size_t at = FileHeaderSize;
    while (at < size) {
        if (size - at < EntryHeaderSize) break;  // a torn last entry
        const char kind = bytes[at];
        const std::uint64_t kept = numberAt(bytes, at + 1, 8);
        const std::uint64_t length = numberAt(bytes, at + 9, 8);
        const std::uint32_t headerSum = crc32(chain, bytes.substr(at, EntryHeaderSize - 4));
        if (numberAt(bytes, at + EntryHeaderSize - 4, 4) != headerSum) {
            reading.damaged = written > at + EntryHeaderSize;
            break;
        }
        const std::size_t room = size - at - EntryHeaderSize;
        if (room < ChecksumSize || length > room - ChecksumSize) break;  // a torn last entry
        const std::string_view added = bytes.substr(at + EntryHeaderSize, length);
        const std::size_t end = at + EntryHeaderSize + length + ChecksumSize;
        const std::uint32_t sum = crc32(headerSum, added);
        if (numberAt(bytes, end - ChecksumSize, 4) != sum) {
            reading.damaged = written > end;
            break;
        }
        if (kind == WriteEntry && kept <= reading.text.size()) {
            reading.text.resize(kept);
            reading.text += added;
        } else if (kind == EndEntry && kept == reading.text.size() && length == 0 && end == size) {
            reading.endedByChoice = true;
        } else {
            reading.damaged = true;
            break;
        }
        chain = sum;
        at = end;
    }
    if (reading.damaged) {
        reading.text.clear();
        reading.endedByChoice = false;
    }
    return reading;
}

// Writes all of `bytes` at `offset`; the errno of a failure, or 0.
int writeAll(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return 0;
}

int readAll(int fd, std::string& bytes) {
    struct stat found {};
    if (fstat(fd, &found) != 0) return errno;
    bytes.resize(static_cast<std::size_t>(found.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return 0;
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

// Makes a rename or a removal in `folder` durable; the errno of a failure, or 0.
int syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

std::uint64_t randomNumber() {
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        // Without the kernel's random bytes, the clock still tells two files apart.
        value =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return value;
}

// A file name no other window of this or another process takes.
std::string newJournalName() {
    std::array<char, 64> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(),
                              static_cast<long long>(getpid()))
                    .ptr;
    *end++ = '-';
    end = std::to_chars(end, digits.data() + digits.size(), randomNumber(), 16).ptr;
    return std::string(JournalPrefix) + std::string(digits.data(), end) +
           std::string(JournalSuffix);
}

// Whether the open file `fd` is still the one named `path`: a journal written again whole is a
// new file renamed over the old one.
bool isNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

RecordJournal::RecordJournal(JournalOptions options) : options_(options) {
    writeWhole({});
}

RecordJournal::~RecordJournal() {
    if (fd_ >= 0) close(fd_);
}

JournalNews RecordJournal::fail(const std::string& where, int error) {
    const bool wasKept = failure_.empty();
    failure_ = where + " : " + frenchReason(error);
    retryAt_ = std::chrono::steady_clock::now() + options_.retryAfter;
    return wasKept ? JournalNews::Stopped : JournalNews::None;
}

// Writes a new file holding `record` as one entry and renames it over the journal, which is
// then whole whatever happened to the old file.
JournalNews RecordJournal::writeWhole(std::string_view record) {
    const StateDir dir = openStateDir();
    if (!dir.failure.empty()) {
        const bool wasKept = failure_.empty();
        failure_ = dir.failure;
        retryAt_ = std::chrono::steady_clock::now() + options_.retryAfter;
        return wasKept ? JournalNews::Stopped : JournalNews::None;
    }
    if (path_.empty() || folderOf(path_) != dir.path) path_ = dir.path + "/" + newJournalName();
    const std::string part =
        path_.substr(0, path_.size() - JournalSuffix.size()) + std::string(PartSuffix);
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The user knows the journal by its own name, not by the one it is written under.
    if (fd < 0) return fail(path_, errno);
    std::uint32_t chain = 0;
    std::string bytes = fileHeader(randomNumber(), chain);
    if (!record.empty()) bytes += entry(WriteEntry, 0, record, chain);
    // Locked before it has its name, so that no window starting meanwhile reads it as left.
    int error = flock(fd, LOCK_EX | LOCK_NB) == 0 && fchmod(fd, 0600) == 0 ? 0 : errno;
    if (error == 0) error = writeAll(fd, bytes, 0);
    // An empty record has nothing to lose in a torn file.
    if (error == 0 && !record.empty() && fdatasync(fd) != 0) error = errno;
    if (error == 0 && rename(part.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(part.c_str());
        close(fd);
        return fail(path_, error);
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    recordSize_ = record.size();
    fileSize_ = bytes.size();
    checksum_ = chain;
    unsynced_ = false;
    folderUnsynced_ = true;
    rewriteNeeded_ = false;
    const bool wasFailing = !failure_.empty();
    failure_.clear();
    return wasFailing ? JournalNews::KeptAgain : JournalNews::None;
}

JournalNews RecordJournal::update(std::string_view record, std::size_t unchanged) {
    if (finished_) return JournalNews::None;
    if (fd_ < 0 || !failure_.empty() || rewriteNeeded_) {
        if (!failure_.empty() && std::chrono::steady_clock::now() < retryAt_) {
            return JournalNews::None;
        }
        return writeWhole(record);
    }
    const std::size_t kept = std::min({unchanged, recordSize_, record.size()});
    if (kept == recordSize_ && kept == record.size()) return JournalNews::None;
    const std::string_view added = record.substr(kept);
    if (fileSize_ + EntryHeaderSize + added.size() + ChecksumSize >
        4 * static_cast<std::uint64_t>(record.size()) + options_.compactSlack) {
        return writeWhole(record);
    }
    std::uint32_t chain = checksum_;
    const std::string bytes = entry(WriteEntry, kept, added, chain);
    if (const int error = writeAll(fd_, bytes, fileSize_)) {
        // What was written of the entry goes, so that the file stays whole up to the failure.
        (void)!ftruncate(fd_, static_cast<off_t>(fileSize_));
        return fail(path_, error);
    }
    fileSize_ += bytes.size();
    checksum_ = chain;
    recordSize_ = record.size();
    unsynced_ = true;
    return JournalNews::None;
}

JournalNews RecordJournal::sync() {
    if (fd_ < 0 || finished_ || !failure_.empty()) return JournalNews::None;
    struct stat found {};
    if (fstat(fd_, &found) == 0 && found.st_nlink == 0) {
        // Removed under us (the folder deleted by hand): the next change makes it again.
        rewriteNeeded_ = true;
        return JournalNews::None;
    }
    if (unsynced_) {
        if (fdatasync(fd_) != 0) return fail(path_, errno);
        unsynced_ = false;
    }
    if (folderUnsynced_) {
        if (const int error = syncFolder(folderOf(path_))) return fail(folderOf(path_), error);
        folderUnsynced_ = false;
    }
    return JournalNews::None;
}

void RecordJournal::finish() {
    if (finished_) return;
    finished_ = true;
    if (fd_ < 0) return;
    if (!rewriteNeeded_) {
        if (recordSize_ == 0) {
            unlink(path_.c_str());
        } else {
            std::uint32_t chain = checksum_;
            if (writeAll(fd_, entry(EndEntry, recordSize_, {}, chain), fileSize_) == 0)
                (void)fdatasync(fd_);
        }
    }
    close(fd_);
    fd_ = -1;
}

LeftRecord::LeftRecord(LeftRecord&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      text_(std::move(other.text_)),
      endedByChoice_(other.endedByChoice_),
      setAside_(std::move(other.setAside_)),
      failure_(std::move(other.failure_)) {}

LeftRecord& LeftRecord::operator=(LeftRecord&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        text_ = std::move(other.text_);
        endedByChoice_ = other.endedByChoice_;
        setAside_ = std::move(other.setAside_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

LeftRecord::~LeftRecord() {
    if (fd_ >= 0) close(fd_);
}

void LeftRecord::discard() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

LeftRecord findLeftRecord(std::size_t keep) {
    LeftRecord left;
    const StateDir dir = openStateDir();
    if (!dir.failure.empty()) {
        left.failure_ = dir.failure;
        return left;
    }
    DIR* folder = opendir(dir.path.c_str());
    if (folder == nullptr) {
        left.failure_ = dir.path + " : " + frenchReason(errno);
        return left;
    }
    struct Found {
        std::string path;
        int fd;
        timespec modified;
    };
    std::vector<Found> journals;
    while (const dirent* item = readdir(folder)) {
        const std::string_view name = item->d_name;
        const bool part = name.ends_with(PartSuffix);
        if (!name.starts_with(JournalPrefix) || !(part || name.ends_with(JournalSuffix))) continue;
        std::string path = dir.path + "/" + std::string(name);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A lock we can take belongs to no live window.
        struct stat found {};
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !isNamed(fd, path) || fstat(fd, &found) != 0) {
            close(fd);
            continue;
        }
        if (part) {
            // A journal being written whole when its window ended; the old one is still there.
            unlink(path.c_str());
            close(fd);
            continue;
        }
        journals.push_back({std::move(path), fd, found.st_mtim});
    }
    closedir(folder);
    std::sort(journals.begin(), journals.end(), [](const Found& a, const Found& b) {
        if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec) {
            return a.modified.tv_nsec > b.modified.tv_nsec;
        }
        return a.path > b.path;
    });
    // The journal left last that holds a record, or is damaged, decides: a damaged one means the
    // window starts empty, not with an older record.
    bool decided = false;
    std::size_t older = 0;
    for (Found& journal : journals) {
        std::string bytes;
        if (readAll(journal.fd, bytes) != 0) {
            close(journal.fd);  // unreadable now: left for a later start
            continue;
        }
        Reading reading = readJournal(bytes);
        if (reading.damaged) {
            decided = true;
            // Set aside under a name of its own, never over another damaged journal.
            std::string aside;
            int error = EEXIST;
            for (int n = 1; n < 100 && error == EEXIST; ++n) {
                aside = journal.path;
                if (n > 1) {
                    std::array<char, 16> digits{};
                    aside += '.';
                    aside.append(
                        digits.data(),
                        std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr);
                }
                aside += DamagedSuffix;
                error = link(journal.path.c_str(), aside.c_str()) == 0 ? 0 : errno;
            }
            if (error == 0) {
                unlink(journal.path.c_str());
                left.setAside_.push_back(aside);
            } else {
                left.failure_ = journal.path + " : " + frenchReason(error);
            }
            close(journal.fd);
        } else if (!reading.text.empty() && !decided) {
            decided = true;
            left.fd_ = journal.fd;
            left.path_ = std::move(journal.path);
            left.text_ = std::move(reading.text);
            left.endedByChoice_ = reading.endedByChoice;
        } else {
            if (reading.text.empty() || older++ >= keep) unlink(journal.path.c_str());
            close(journal.fd);
        }
    }
    return left;
}

}  // namespace abaquin
