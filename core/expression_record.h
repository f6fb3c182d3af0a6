// The running record of every calculation, as the expression field shows it.
//
// A calculator left open for weeks holds megabytes of record, while a key changes only its last
// few bytes. Every change goes through a member here, which remembers the lowest byte changed
// since the text was last shown; the window is told how much of what it shows is still right
// and rewrites only the rest, usually an append.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace abaquin {

class ExpressionRecord {
  public:
    static constexpr std::size_t npos = std::string::npos;

    ExpressionRecord() = default;
    ExpressionRecord(const ExpressionRecord&) = default;
    // What the window has shown is this record's own business: another record's text put in its
    // place is a change like any other, new to the window from where the two texts differ.
    ExpressionRecord& operator=(const ExpressionRecord& other) {
        if (this != &other) assign(other.text_);
        return *this;
    }

    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char back() const { return text_.back(); }  // the record must not be empty

    ExpressionRecord& operator+=(std::string_view more) {
        text_ += more;
        return *this;
    }
    ExpressionRecord& operator+=(char ch) {
        text_ += ch;
        return *this;
    }
    void insert(std::size_t at, char ch) {
        lowerMark(at);
        text_.insert(at, 1, ch);
    }
    void insert(std::size_t at, std::string_view more) {
        lowerMark(at);
        text_.insert(at, more);
    }
    void erase(std::size_t from, std::size_t count = npos) {
        lowerMark(from);
        text_.erase(from, count);
    }
    // Removes the last `count` bytes, or all there are.
    void dropLast(std::size_t count) { erase(text_.size() - std::min(count, text_.size())); }
    void setChar(std::size_t at, char ch) {
        lowerMark(at);
        text_[at] = ch;
    }
    void assign(std::string text) {
        // Only the bytes from the first difference on are new to the window.
        const auto difference = std::mismatch(text_.begin(), text_.end(), text.begin(), text.end());
        lowerMark(static_cast<std::size_t>(difference.first - text_.begin()));
        text_ = std::move(text);
    }
    void clear() {
        lowerMark(0);
        text_.clear();
    }

    // How many leading bytes are still those of the text last shown.
    std::size_t unchangedPrefix() const { return std::min(unchanged_, text_.size()); }
    void markShown() { unchanged_ = text_.size(); }

  private:
    void lowerMark(std::size_t at) { unchanged_ = std::min(unchanged_, at); }

    std::string text_;
    std::size_t unchanged_ = 0;
};

}  // namespace abaquin
