#include "cli/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/terminal.h"
#include "ui/state_dir.h"
#include "ui/system_errors.h"

namespace abaquin {
namespace {

constexpr mode_t PrivateFile = 0600;
// What readLast reports, in place of an errno, when the path names no ordinary file.
constexpr int NotAFile = -1;

// Only the lines the calculator takes are kept, each at most LongestLine bytes and a line feed,
// so the last Kept lines, and the end of the line before them, are always within this many bytes
// of the end: a file grown by hand costs no more to read.
constexpr off_t Tail = static_cast<off_t>((HistoryFile::Kept + 1) * (LongestLine + 1));

// Writes all of `bytes`; the errno of the failure, or 0. `written` counts the bytes written,
// also before a failure.
int writeAll(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t done = write(fd, bytes.data() + written, bytes.size() - written);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(done);
    }
    return 0;
}

struct Read {
    std::vector<std::string> lines;
    bool tidy = true;  // the file holds these lines and nothing else
    int error = 0;
};

// The last Kept lines of the file at `path`. A last line without its line feed was cut short by
// a write that never finished, and is dropped.
Read readLast(const std::string& path) {
    Read result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) result.error = errno;
        return result;
    }
    std::string bytes;
    struct stat found {};
    if (fstat(fd, &found) != 0) {
        result.error = errno;
    } else if (!S_ISREG(found.st_mode)) {
        // A device or a pipe in its place would be read without end.
        result.error = NotAFile;
    } else if (found.st_size > Tail) {
        result.tidy = false;
        if (lseek(fd, found.st_size - Tail, SEEK_SET) < 0) result.error = errno;
    }
    char buffer[65536];
    while (result.error == 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result.error = errno;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (result.error != 0) return result;

    std::size_t from = 0;
    // Reading from the middle of the file, the first piece is the end of a line.
    if (!result.tidy) from = std::min(bytes.find('\n'), bytes.size());
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) {
            result.tidy = false;
            break;
        }
        const std::size_t size = end - from;
        if (size == 0 || size > LongestLine) {
            result.tidy = false;
        } else {
            result.lines.emplace_back(bytes, from, size);
        }
        from = end + 1;
    }
    if (result.lines.size() > HistoryFile::Kept) {
        result.tidy = false;
        result.lines.erase(result.lines.begin(),
                           result.lines.end() - static_cast<std::ptrdiff_t>(HistoryFile::Kept));
    }
    return result;
}

// Replaces the file at `path` with `lines`, all at once: a run killed meanwhile leaves the old
// file whole. The errno of the failure, or 0.
int rewrite(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    // Named after the process, so that two runs cutting the file at once do not write into the
    // same new file.
    const std::string fresh = path + "." + std::to_string(getpid());
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, PrivateFile);
    if (fd < 0) return errno;
    std::size_t written = 0;
    int error = writeAll(fd, bytes, written);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(fresh.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) unlink(fresh.c_str());
    return error;
}

}  // namespace

HistoryFile::HistoryFile() {
    const StateDir dir = openStateDir();
    if (dir.path.empty()) {
        fail(dir.failure);
        return;
    }
    path_ = dir.path + "/history";
    Read kept = readLast(path_);
    if (kept.error != 0) {
        fail(kept.error);
        return;
    }
    if (!kept.tidy) {
        if (const int error = rewrite(path_, kept.lines)) {
            fail(error);
            return;
        }
    }
    lines_ = std::move(kept.lines);
    openForAppending();
}

void HistoryFile::openForAppending() {
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, PrivateFile);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    // A file made by hand may be open to others, and what was typed can be private figures.
    struct stat found {};
    if (fstat(fd_, &found) == 0 && (found.st_mode & 07777) != PrivateFile) {
        if (fchmod(fd_, PrivateFile) != 0) fail(errno);
    }
}

bool HistoryFile::stillNamed() const {
    struct stat opened {};
    struct stat named {};
    return fstat(fd_, &opened) == 0 && stat(path_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

HistoryFile::~HistoryFile() {
    if (fd_ < 0) return;
    close(fd_);
    if (lines_.size() + added_ <= Kept) return;
    // Cut the file back to its last lines; what another run appended meanwhile is read too.
    const Read kept = readLast(path_);
    if (kept.error == 0 && !kept.tidy) rewrite(path_, kept.lines);
}

void HistoryFile::append(std::string_view line) {
    if (fd_ < 0 || line.empty() || line.size() > LongestLine ||
        line.find('\n') != std::string_view::npos) {
        return;
    }
    // Another run at the terminal that cut the file back has put a new file in its place (or
    // the user removed it): lines written to the old one would be lost.
    if (!stillNamed()) {
        close(fd_);
        torn_ = false;
        openForAppending();
        if (fd_ < 0) return;
    }
    std::string record;
    // A line cut short by an earlier failure is ended first, so it never runs into this one.
    if (torn_) record += '\n';
    record += line;
    record += '\n';
    std::size_t written = 0;
    const int error = writeAll(fd_, record, written);
    if (error != 0) {
        torn_ = torn_ || written > 0;
        fail(error);
        return;
    }
    torn_ = false;
    ++added_;
}

std::string HistoryFile::takeFailure() {
    if (failure_.empty() || reported_) return {};
    reported_ = true;
    return "l'historique n'est pas gardé (" + failure_ + ")";
}

void HistoryFile::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
}

void HistoryFile::fail(int error) {
    fail(path_ + " : " +
         (error == NotAFile ? "ce n'est pas un fichier ordinaire" : frenchReason(error)));
}

}  // namespace abaquin
