// The lines typed at the terminal, kept from one run to the next as shells keep theirs: a text
// file of one line each, the oldest first, readable only by the user. Each line is appended as
// it is entered, so a run that is killed has kept everything typed before; the file is cut back
// to its last lines when a run starts and when it ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace abaquin {

class HistoryFile {
  public:
    // How many lines are kept: enough for weeks of use, few enough to read at once.
    static constexpr std::size_t Kept = 1000;

    // Reads the history in the state folder, creating the file (mode 0600) when there is none,
    // and cuts it back to its last Kept lines. A failure leaves the history empty and unkept.
    HistoryFile();
    // Cuts the file back to its last Kept lines.
    ~HistoryFile();
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    // The lines of earlier runs, the oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Adds `line` at the end of the file.
    void append(std::string_view line);
    // UTF-8, French: why the history is not kept, the first time something failed; empty
    // afterwards and while all is well, so that a person is told once.
    std::string takeFailure();

  private:
    void openForAppending();
    // Whether the file open for appending is still the one at the path.
    bool stillNamed() const;
    void fail(const std::string& why);
    void fail(int error);

    std::string path_;
    int fd_ = -1;  // open for appending
    std::vector<std::string> lines_;
    std::size_t added_ = 0;  // lines appended by this run
    bool torn_ = false;      // the last write stopped within its line
    std::string failure_;
    bool reported_ = false;
};

}  // namespace abaquin
