// Where Qt wraps the lines of a text, and where the expression field cuts it into paragraphs of
// a few lines, soft breaks that show as the wraps they replace.
//
// Qt lays a paragraph out as a whole at every change in it, so the field keeps long lines cut
// into pieces that Qt never lays out again. The cuts must fall exactly where Qt would wrap the
// whole line; this finds those places without laying the whole line out, which, for a line
// without blanks, costs Qt the square of its length: Qt's line breaking looks ahead to the next
// place a line may break, which in such a line is its end.
#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>
#include <vector>

class QPlainTextEdit;

namespace abaquin {

// Pieces split off a long line have this many lines. Qt lays the last paragraph out again at
// every key, so it is split often: the pieces are short.
constexpr int PieceLines = 2;
// Shorter paragraphs never need a split; checked before asking Qt for the lines.
constexpr int ShortestSplitParagraph = 48;

// A text cut by soft breaks: before each of `breaks` (ascending positions in the text) a
// paragraph ends, and `lines[k]` is the number of lines of the k-th paragraph.
struct SoftBreaks {
    std::vector<int> breaks;
    std::vector<int> lines;
};

class WrapFinder {
  public:
    // Lines laid out `width` wide in `font` and `option`.
    WrapFinder(QFont font, QTextOption option, qreal width);
    // As `edit` wraps a paragraph of its document.
    explicit WrapFinder(const QPlainTextEdit& edit);

    // Where each line of `paragraph` (a text without line breaks) starts; the first at 0.
    std::vector<int> lineStarts(const QString& paragraph) const;
    // The soft breaks of `text`, whose paragraphs end at '\n': each long paragraph is cut every
    // PieceLines lines, but the last `keptLines` lines of the whole text stay in one paragraph.
    // A paragraph too short to split is counted as one line, which Qt corrects when it lays it out.
    SoftBreaks split(const QString& text, int keptLines) const;

  private:
    // Where the lines of `text`, a window of a paragraph, start.
    std::vector<int> windowLines(const QString& text) const;

    QFont font_;
    QTextOption option_;
    qreal width_;
    bool wraps_ = true;  // an editor shown at no width, or told not to wrap, does not
};

// The cuts that leave a paragraph whose lines start at `lineStarts` in pieces of PieceLines
// lines followed by a last paragraph of at least `keptLines` lines.
std::vector<int> pieceBreaks(const std::vector<int>& lineStarts, int keptLines);

// Whether a paragraph `text` that follows a soft break still starts a line when only its first
// `kept` characters, and the text before it, stay as they are. Qt ends a line where the word after
// it no longer fits, so a change moves the wraps back to the start of the word it falls in, and to
// the start of the word before that: the paragraph keeps its start when a line may break within
// the kept text after it.
bool keepsItsStart(const QString& text, int kept);

// The characters Qt starts a new paragraph at when it is given plain text. Inline: a paste is
// searched for them character by character.
inline bool isParagraphEnd(QChar ch) {
    return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator;
}

// `text` with a paragraph end, standing for a soft break, before each of `breaks` (ascending).
QString withSoftBreaks(const QString& text, const std::vector<int>& breaks);

}  // namespace abaquin
