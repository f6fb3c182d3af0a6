// The record as the expression field holds it: the engine's Windows-1252 bytes, "\r\n" between
// lines, with what the field needs to know of its lines without reading them again at every key.
//
// An editor lays out again, at every change, the paragraph the change falls in; the field keeps
// the end of the record, its tail, in a paragraph of its own and the finished lines before it in
// paragraphs that never change. This class knows where that tail starts, where the last line
// starts (the typed line, read at every key), and how much of the record is still the text the
// engine showed last, so that its next update rewrites only what changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace abaquin {

class RecordLines {
  public:
    const std::string& text() const { return text_; }
    // Where the tail starts: the bytes after it are the editor's last paragraph.
    std::size_t tailStart() const { return tailStart_; }
    // The last line, after the last line break; at the end of a long typed line, found without
    // reading the line again at every key.
    std::string_view lastLine() const;

    // How many leading bytes `text`, the engine's new text, shares with the record. The engine
    // counts `engineUnchanged` bytes unchanged since it last showed its text; those still held
    // as the engine showed them are not compared again.
    std::size_t samePrefix(std::string_view text, std::size_t engineUnchanged) const;
    // The same for a text of another writer: compared from the start.
    std::size_t samePrefix(std::string_view text) const;
    // Who wrote the record's last change, after reset() or replaceFrom(): the engine, whose
    // text it now is, or another writer, whose text shares `same` bytes with the engine's.
    void shownByEngine() { engineBytes_ = text_.size(); }
    void writtenByOther(std::size_t same);

    // Where, at or before `at`, the conversion to the editor's text starts afresh: not between
    // "\r" and "\n", nor among the bytes above 127, which may stand for one character together.
    std::size_t freshStart(std::size_t at) const;
    // How many bytes the line break that ends just before `at` takes: 2 for "\r\n".
    std::size_t lineBreakBefore(std::size_t at) const;
    // Whether the record holds `bytes` at `at`.
    bool holds(std::size_t at, std::string_view bytes) const;

    // The whole record, whose last `tailBytes` bytes are the tail.
    void reset(std::string text, std::size_t tailBytes);
    // The record becomes `text`, whose first `from` bytes it holds already. The tail starts at
    // `tail` or after the last line break written, whichever comes later.
    void replaceFrom(std::size_t from, std::string_view text, std::size_t tail);
    // The tail written again by the user, as typing or pasting at the end of the field leaves
    // it; it is the record's end from `tailStart()` on.
    void replaceTail(std::string_view bytes);
    // The tail now starts at `start`: lines were split off it or joined back into it.
    void moveTailStart(std::size_t start) { tailStart_ = start; }

  private:
    void changedFrom(std::size_t at);

    std::string text_;
    std::size_t tailStart_ = 0;
    // The leading bytes of text_ that are still those of the text the engine showed last.
    std::size_t engineBytes_ = 0;
    // The text before searchedUpTo_ has been searched for line breaks: the last one there ends
    // at lineStartBefore_ (0 without one).
    mutable std::size_t searchedUpTo_ = 0;
    mutable std::size_t lineStartBefore_ = 0;
};

}  // namespace abaquin
