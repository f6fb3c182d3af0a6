/*
 * Keeps the record's bytes in one string and rewrites either the whole of it or only its end.
 * samePrefix measures how many leading bytes can stay, and replaceFrom and replaceTail write from
 * a given byte on. These edits call changedFrom before they touch the text, which cuts back the
 * cached line search that lastLine relies on. After reset or replaceFrom, engineBytes_ keeps its
 * old value until shownByEngine or writtenByOther is called.
 */
#include "ui/record_lines.h"

#include <algorithm>
#include <utility>

namespace abaquin {
namespace {

std::size_t commonPrefix(std::string_view one, std::string_view other) {
    const std::size_t shorter = std::min(one.size(), other.size());
    const auto differs = std::mismatch(
        one.begin(), one.begin() + static_cast<std::ptrdiff_t>(shorter), other.begin());
    return static_cast<std::size_t>(differs.first - one.begin());
}

bool isLineBreakByte(char ch) {
    return ch == '\n' || ch == '\r';
}

}  // namespace

std::string_view RecordLines::lastLine() const {
    const std::string_view text(text_);
    const std::size_t end = tailStart_;
    const std::size_t inTail = text.substr(end).rfind('\n');
    if (inTail != std::string_view::npos) return text.substr(end + inTail + 1);
    // Before the tail, only the bytes not yet searched are: those of the lines split off it since
    // the last key.
    if (lineStartBefore_ > end) searchedUpTo_ = lineStartBefore_ = 0;
    if (searchedUpTo_ < end) {
        const std::size_t found = text.substr(searchedUpTo_, end - searchedUpTo_).rfind('\n');
        if (found != std::string_view::npos) lineStartBefore_ = searchedUpTo_ + found + 1;
    }
    searchedUpTo_ = end;
    return text.substr(lineStartBefore_);
}

std::size_t RecordLines::samePrefix(std::string_view text, std::size_t engineUnchanged) const {
    const std::size_t known = std::min({engineUnchanged, engineBytes_, text_.size(), text.size()});
    return known + commonPrefix(std::string_view(text_).substr(known),
                                std::string_view(text).substr(known));
}

std::size_t RecordLines::samePrefix(std::string_view text) const {
    return commonPrefix(text_, text);
}

void RecordLines::writtenByOther(std::size_t same) {
    engineBytes_ = std::min(engineBytes_, same);
}

std::size_t RecordLines::freshStart(std::size_t at) const {
    at = std::min(at, text_.size());
    // For "a\r\n" and `at` 2, the "\r" just before moves the result back to 1.
    while (at > 0 && (static_cast<unsigned char>(text_[at - 1]) >= 0x80 || text_[at - 1] == '\r'))
        --at;
    return at;
}

std::size_t RecordLines::lineBreakBefore(std::size_t at) const {
    return at >= 2 && text_[at - 2] == '\r' && text_[at - 1] == '\n' ? 2 : 1;
}

bool RecordLines::holds(std::size_t at, std::string_view bytes) const {
    // compare throws when `at` lies past the end, so the size is checked first; bytes that would
    // run over the end compare unequal.
    return at <= text_.size() && text_.compare(at, bytes.size(), bytes) == 0;
}

void RecordLines::reset(std::string text, std::size_t tailBytes) {
    changedFrom(0);
    text_ = std::move(text);
    tailStart_ = text_.size() >= tailBytes ? text_.size() - tailBytes : 0;
}

void RecordLines::replaceFrom(std::size_t from, std::string_view text, std::size_t tail) {
    changedFrom(from);
    text_.resize(from);
    text_.append(text.substr(from));
    tailStart_ = tail;
    // For "1\r\n2" written with `from` and `tail` 0, the scan passes '2', meets '\n' and sets
    // tailStart_ to 3. Without a break in the new bytes, `tail` stands.
    for (std::size_t at = text_.size(); at > std::max(from, tail); --at) {
        if (isLineBreakByte(text_[at - 1])) {
            tailStart_ = at;
            break;
        }
    }
}

void RecordLines::replaceTail(std::string_view bytes) {
    changedFrom(tailStart_);
    engineBytes_ = std::min(engineBytes_, tailStart_);
    text_.resize(tailStart_);
    text_ += bytes;
}

void RecordLines::changedFrom(std::size_t at) {
    if (at >= searchedUpTo_) return;
    searchedUpTo_ = at;
    if (lineStartBefore_ > at) searchedUpTo_ = lineStartBefore_ = 0;
}

}  // namespace abaquin
