#include "ui/qt/wrap_finder.h"

#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cstddef>
#include <utility>

namespace abaquin {
namespace {

// How many characters of a long paragraph are laid out at once: the lines laid out twice where
// windows meet cost more in shorter ones, and Qt's look-ahead to the next place a line may break
// more in longer ones.
constexpr int WrapWindow = 1024;

// How far after a place a change can still decide whether a line may break there.
constexpr int BreakContext = 4;

// The soft breaks of a whole text as they are found, paragraph by paragraph.
struct Plan {
    SoftBreaks cut;
    std::vector<int> lineOfBreak;               // the line of the text each break starts
    std::vector<std::size_t> paragraphOfBreak;  // and the index of the paragraph it starts
    int lineCount = 0;
};

// Adds the soft breaks of the paragraph `text[start, end)` to `plan`.
void planParagraph(const WrapFinder& finder, const QString& text, int start, int end, Plan& plan) {
    if (end - start + 1 < ShortestSplitParagraph) {
        // One line at least; counting fewer keeps more lines whole at the end, and Qt counts
        // the others once it lays the paragraph out.
        plan.cut.lines.push_back(1);
        ++plan.lineCount;
        return;
    }
    const std::vector<int> lines = finder.lineStarts(text.mid(start, end - start));
    const int count = static_cast<int>(lines.size());
    int pieceStart = 0;
    for (int line = PieceLines; line < count; line += PieceLines) {
        plan.cut.breaks.push_back(start + lines[static_cast<std::size_t>(line)]);
        plan.lineOfBreak.push_back(plan.lineCount + line);
        plan.cut.lines.push_back(line - pieceStart);
        plan.paragraphOfBreak.push_back(plan.cut.lines.size());
        pieceStart = line;
    }
    plan.cut.lines.push_back(count - pieceStart);
    plan.lineCount += count;
}

}  // namespace

WrapFinder::WrapFinder(QFont font, QTextOption option, qreal width)
    : font_(std::move(font)), option_(std::move(option)), width_(width) {}

WrapFinder::WrapFinder(const QPlainTextEdit& edit)
    : WrapFinder(edit.document()->defaultFont(), edit.document()->defaultTextOption(), 0) {
    // The field lays its text out at the viewport's width, less the document's margins.
    const int fieldWidth = edit.viewport()->width();
    wraps_ = edit.lineWrapMode() == QPlainTextEdit::WidgetWidth && fieldWidth > 0;
    width_ = fieldWidth - 2 * edit.document()->documentMargin();
}

// A line that two more lines follow within a window ends where it would in the whole paragraph,
// since the word after it either ends in the window or is wider than a line there too; the next
// window starts afresh at the following line.
std::vector<int> WrapFinder::lineStarts(const QString& paragraph) const {
    std::vector<int> starts{0};
    if (!wraps_) return starts;
    const int size = static_cast<int>(paragraph.size());
    int from = 0;
    int window = WrapWindow;
    for (;;) {
        int end = size - from > window ? from + window : size;
        if (end < size && paragraph.at(end).isLowSurrogate()) --end;
        const std::vector<int> found = windowLines(paragraph.mid(from, end - from));
        if (end < size && found.size() < 4) {
            window *= 2;
            continue;
        }
        const std::size_t settled = end == size ? found.size() : found.size() - 2;
        for (std::size_t line = 1; line < settled; ++line)
            starts.push_back(from + found[line]);
        if (end == size) return starts;
        from = starts.back();
    }
}

std::vector<int> WrapFinder::windowLines(const QString& text) const {
    QTextOption option = option_;
    // Where a line may break nowhere, Qt looks ahead to the window's end for every line before
    // it breaks it anywhere: told to break anywhere, it breaks at the same places without looking
    // ahead. A window with a blank is looked at no further: a line may almost always break after
    // one, and Qt's own way of breaking is right in any case.
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
        !text.contains(QLatin1Char(' ')) &&
        QTextBoundaryFinder(QTextBoundaryFinder::Line, text).toNextBoundary() >= text.size()) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    }
    QTextLayout lines(text, font_);
    lines.setTextOption(option);
    std::vector<int> found;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(width_);
        found.push_back(line.textStart());
    }
    lines.endLayout();
    return found;
}

SoftBreaks WrapFinder::split(const QString& text, int keptLines) const {
    Plan plan;
    const int size = static_cast<int>(text.size());
    for (int start = 0; start <= size;) {
        int end = start;
        while (end < size && !isParagraphEnd(text.at(end)))
            ++end;
        planParagraph(*this, text, start, end, plan);
        start = end + 1;
    }
    // The lines the field shows when scrolled to the end stay inside one paragraph.
    std::vector<int>& lines = plan.cut.lines;
    while (!plan.lineOfBreak.empty() && plan.lineCount - plan.lineOfBreak.back() < keptLines) {
        const std::size_t joined = plan.paragraphOfBreak.back();
        lines[joined - 1] += lines[joined];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(joined));
        plan.paragraphOfBreak.pop_back();
        plan.lineOfBreak.pop_back();
        plan.cut.breaks.pop_back();
    }
    return std::move(plan.cut);
}

std::vector<int> pieceBreaks(const std::vector<int>& lineStarts, int keptLines) {
    std::vector<int> breaks;
    const int count = static_cast<int>(lineStarts.size());
    for (int line = PieceLines; count - line >= keptLines; line += PieceLines)
        breaks.push_back(lineStarts[static_cast<std::size_t>(line)]);
    return breaks;
}

bool keepsItsStart(const QString& text, int kept) {
    // Near the end of the paragraph, or of the kept text, the places found are not the whole
    // text's.
    const qsizetype checked = std::min<qsizetype>(text.size(), kept) - BreakContext;
    if (checked <= 1) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < checked;
         at = breaks.toNextBoundary()) {
        if (breaks.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) return true;
    }
    return false;
}

QString withSoftBreaks(const QString& text, const std::vector<int>& breaks) {
    QString pieces;
    pieces.reserve(text.size() + static_cast<qsizetype>(breaks.size()));
    int from = 0;
    for (const int at : breaks) {
        pieces += QStringView(text).mid(from, at - from);
        pieces += QLatin1Char('\n');
        from = at;
    }
    pieces += QStringView(text).mid(from);
    return pieces;
}

}  // namespace abaquin
