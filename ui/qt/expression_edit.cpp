#include "ui/qt/expression_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "ui/qt/qt_text.h"

namespace abaquin {
namespace {

// A paragraph's user state when a soft break, not a line break of the text, follows it. The mark
// is on the paragraph before the break because Qt keeps the later paragraph's state when two are
// joined: deleting a break then leaves the joined paragraph with the end it really has.
constexpr int EndsInSoftBreak = 1;

// Finished lines are split off in pieces of this many lines. Qt lays the last paragraph out again
// at every key, so it is split often: the pieces are short.
constexpr int PieceLines = 2;
// Shorter paragraphs never need a split; checked before asking Qt for the lines.
constexpr int ShortestSplitParagraph = 48;
// How many lines of the text an update walks back before it writes the whole text instead. The
// pieces of a long line are walked back whatever their number: the update rewrites that line from
// there, and costs as much anyway.
constexpr int LongestWalkBack = 64;
// How many characters of a long paragraph are laid out at once to find where Qt wraps it: the
// lines laid out twice where windows meet cost more in shorter ones, and Qt's look-ahead to the
// next place a line may break more in longer ones.
constexpr int WrapWindow = 1024;
// A line at least this long that a paste or an update writes at the end is wrapped and split by
// the field before Qt sees it.
constexpr int LongPaste = 512;

bool isSoftBreakAfter(const QTextBlock& block) {
    return block.userState() == EndsInSoftBreak;
}

// A paragraph's text as the engine's bytes; a line separator inside it is a line break too.
std::string paragraphBytes(const QTextBlock& block) {
    QString text = block.text();
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return multiLineFromQt(text);
}

std::size_t commonPrefix(std::string_view one, std::string_view other) {
    const std::size_t shorter = std::min(one.size(), other.size());
    const auto differs = std::mismatch(
        one.begin(), one.begin() + static_cast<std::ptrdiff_t>(shorter), other.begin());
    return static_cast<std::size_t>(differs.first - one.begin());
}

// The characters Qt starts a new paragraph at when it is given plain text.
bool isParagraphEnd(QChar ch) {
    return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator;
}

bool isLineBreakByte(char ch) {
    return ch == '\n' || ch == '\r';
}

// `text` with a soft break, written as a paragraph end, before each of `breaks` (ascending).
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

// Where each line of `paragraph` starts when Qt wraps it as a paragraph of `edit`'s document.
// Qt's line breaking looks ahead to the next break opportunity, which in a text without blanks is
// the paragraph's end, so laying a long paragraph out whole costs the square of its length. It is
// laid out here a window at a time instead: a line that two more lines follow within the window
// ends where it would in the whole paragraph, since the word after it either ends in the window
// or is wider than a line there too, and the next window starts afresh at the following line.
std::vector<int> lineStarts(const QString& paragraph, const QPlainTextEdit& edit) {
    const QTextDocument* document = edit.document();
    std::vector<int> starts{0};
    // The field lays its text out at the viewport's width, less the document's margins.
    const int fieldWidth = edit.viewport()->width();
    if (edit.lineWrapMode() != QPlainTextEdit::WidgetWidth || fieldWidth <= 0) return starts;
    const qreal width = fieldWidth - 2 * document->documentMargin();
    const int size = static_cast<int>(paragraph.size());
    int from = 0;
    int window = WrapWindow;
    for (;;) {
        int end = size - from > window ? from + window : size;
        if (end < size && paragraph.at(end).isLowSurrogate()) --end;
        const QString text = paragraph.mid(from, end - from);
        QTextLayout lines(text, document->defaultFont());
        QTextOption option = document->defaultTextOption();
        // Where a line may break nowhere, Qt looks ahead to the window's end for every line
        // before it breaks it anywhere: told to break anywhere, it breaks at the same places
        // without looking ahead. A window with a blank is looked at no further: a line may
        // almost always break after one, and Qt's own way of breaking is right in any case.
        if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
            !text.contains(QLatin1Char(' ')) &&
            QTextBoundaryFinder(QTextBoundaryFinder::Line, text).toNextBoundary() >= text.size()) {
            option.setWrapMode(QTextOption::WrapAnywhere);
        }
        lines.setTextOption(option);
        std::vector<int> found;
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(width);
            found.push_back(line.textStart());
        }
        lines.endLayout();
        if (end == size) {
            for (std::size_t line = 1; line < found.size(); ++line)
                starts.push_back(from + found[line]);
            return starts;
        }
        if (found.size() < 4) {
            window *= 2;
            continue;
        }
        for (std::size_t line = 1; line + 2 < found.size(); ++line)
            starts.push_back(from + found[line]);
        from = starts.back();
    }
}

// How far after a place a change can still decide whether a line may break there.
constexpr int BreakContext = 4;

// Whether the line `block` starts with also starts there in a text that keeps its first `kept`
// characters (counted on into the paragraphs after it) and changes the rest. Qt ends a line where
// the word after it no longer fits, so a change moves the line breaks back to the start of the
// word it falls in, and to the start of the word before that. The block's start stays a line
// start when a line may break within the kept text after it: then the word after that start
// ends before the change. A paragraph after a line break of the text always starts a line.
bool keepsItsStart(const QTextBlock& block, int kept) {
    if (!block.previous().isValid() || !isSoftBreakAfter(block.previous())) return true;
    const QString text = block.text();
    // Near the end of the block, or of the kept text, the places found are not the whole text's.
    const qsizetype checked = std::min<qsizetype>(text.size(), kept) - BreakContext;
    if (checked <= 1) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < checked;
         at = breaks.toNextBoundary()) {
        if (breaks.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) return true;
    }
    return false;
}

}  // namespace

ExpressionEdit::ExpressionEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // The engine rewrites the field: an undo would take back its text, not the user's.
    setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                onContentsChange(position, removed, added);
            });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void ExpressionEdit::showText(const std::string& text, std::size_t unchangedPrefix) {
    // The prefix is counted from the text the engine showed last, which the field still holds up
    // to where something else was written or typed since. From there the texts are compared:
    // a line typed with the record's blanks is then kept, and only its result is added.
    const std::size_t known = std::min({unchangedPrefix, engineBytes_, text_.size(), text.size()});
    const std::size_t same = known + commonPrefix(std::string_view(text_).substr(known),
                                                  std::string_view(text).substr(known));
    replaceFrom(text, same);
    engineBytes_ = text_.size();
}

void ExpressionEdit::writeText(const std::string& text) {
    const std::size_t same = commonPrefix(text_, text);
    replaceFrom(text, same);
    engineBytes_ = std::min(engineBytes_, same);
}

std::string_view ExpressionEdit::lastLine() const {
    const std::string_view text(text_);
    const std::size_t end = lastParagraphStart_;
    const std::size_t inTail = text.substr(end).rfind('\n');
    if (inTail != std::string_view::npos) return text.substr(end + inTail + 1);
    // Before the last paragraph, only the bytes not yet searched are: those of the pieces split
    // off since the last key.
    if (lineStartBefore_ > end) searchedUpTo_ = lineStartBefore_ = 0;
    if (searchedUpTo_ < end) {
        const std::size_t found = text.substr(searchedUpTo_, end - searchedUpTo_).rfind('\n');
        if (found != std::string_view::npos) lineStartBefore_ = searchedUpTo_ + found + 1;
    }
    searchedUpTo_ = end;
    return text.substr(lineStartBefore_);
}

void ExpressionEdit::forgetLineSearch(std::size_t changedFrom) {
    if (changedFrom >= searchedUpTo_) return;
    searchedUpTo_ = changedFrom;
    if (lineStartBefore_ > changedFrom) searchedUpTo_ = lineStartBefore_ = 0;
}

std::string ExpressionEdit::widgetText() const {
    QString joined;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        joined += block.text();
        if (block.next().isValid() && !isSoftBreakAfter(block)) joined += QLatin1Char('\n');
    }
    joined.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return multiLineFromQt(joined);
}

void ExpressionEdit::replaceFrom(const std::string& text, std::size_t same) {
    // Back to a place where the conversion starts afresh: not between "\r" and "\n", nor inside
    // the bytes that keep a character the code page cannot write (all of them above 127).
    std::size_t cut = same;
    while (cut > 0 &&
           (static_cast<unsigned char>(text_[cut - 1]) >= 0x80 || text_[cut - 1] == '\r'))
        --cut;
    if (cut == 0) {
        resetText(text, true);
        return;
    }

    // The paragraph the change starts in: usually the last one. Walked back further while the
    // line it starts with could start elsewhere in the new text.
    QTextBlock block = document()->lastBlock();
    std::size_t start = lastParagraphStart_;
    QString kept;                  // the text kept from the start of `block` on
    bool keptSpansBreaks = false;  // the kept text runs on into later paragraphs
    for (int walked = 0;;) {
        if (cut >= start) {
            kept = multiLineToQt(std::string_view(text_).substr(start, cut - start));
            if (keepsItsStart(block, static_cast<int>(kept.size()))) break;
            keptSpansBreaks = true;
        }
        const QTextBlock previous = block.previous();
        if (!previous.isValid() || walked == LongestWalkBack) {
            resetText(text, true);
            return;
        }
        std::size_t breakBytes = 0;
        if (!isSoftBreakAfter(previous)) {
            breakBytes = start >= 2 && text_[start - 2] == '\r' && text_[start - 1] == '\n' ? 2 : 1;
            ++walked;
        }
        const std::string bytes = paragraphBytes(previous);
        if (start < breakBytes + bytes.size() ||
            text_.compare(start - breakBytes - bytes.size(), bytes.size(), bytes) != 0) {
            resetText(text, true);
            return;
        }
        start -= breakBytes + bytes.size();
        block = previous;
    }

    const QString added = multiLineToQt(std::string_view(text).substr(cut));
    const QString paragraph = kept + added;
    // A long line the update ends in goes in already split, as a pasted one does.
    std::vector<int> softBreaks;
    if (paragraph.size() >= LongPaste && canSplit() &&
        std::none_of(added.begin(), added.end(), isParagraphEnd)) {
        softBreaks = writeSplit(block, paragraph);
    }
    if (softBreaks.empty()) {
        // What is kept of the paragraph stays, with any selection in it, unless it runs on into
        // the paragraphs after it: they are joined again into this one.
        writing_ = true;
        QTextCursor cursor(document());
        cursor.setPosition(block.position() +
                           (keptSpansBreaks ? 0 : static_cast<int>(kept.size())));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(keptSpansBreaks ? paragraph : added);
        writing_ = false;
    }

    forgetLineSearch(cut);
    text_.resize(cut);
    text_.append(text, cut);
    if (!softBreaks.empty()) {
        // The last piece is short: converted alone, it tells where it starts in the bytes.
        lastParagraphStart_ =
            text_.size() - multiLineFromQt(paragraph.mid(softBreaks.back())).size();
    } else {
        lastParagraphStart_ = start;
        for (std::size_t at = text_.size(); at > cut; --at) {
            if (isLineBreakByte(text_[at - 1])) {
                lastParagraphStart_ = at;
                break;
            }
        }
    }
    paragraphCount_ = document()->blockCount();
    splitFinishedLines();
}

void ExpressionEdit::resetText(const std::string& text, bool splitLongLines) {
    writing_ = true;
    QString shown = multiLineToQt(text);
    hasSoftBreaks_ = false;
    std::vector<int> softBreaks;      // positions in `shown` before which a soft break goes
    std::vector<int> paragraphLines;  // the lines of each paragraph the field will hold
    // Qt wraps a paragraph only once the field is shown at its width.
    if (splitLongLines && isVisible()) {
        // Cut every long paragraph where Qt would wrap it, every few lines, before Qt holds the
        // text: a long paragraph is laid out by Qt neither now nor at a later change.
        std::vector<int> lineOfBreak;  // for each soft break, the line of the text it starts
        std::vector<std::size_t> paragraphOfBreak;  // and the paragraph it starts
        int lineCount = 0;
        const int size = static_cast<int>(shown.size());
        for (int start = 0; start <= size;) {
            int end = start;
            while (end < size && !isParagraphEnd(shown.at(end)))
                ++end;
            if (end - start + 1 >= ShortestSplitParagraph) {
                const std::vector<int> lines = lineStarts(shown.mid(start, end - start), *this);
                int pieceStart = 0;
                for (int line = PieceLines; line < static_cast<int>(lines.size());
                     line += PieceLines) {
                    softBreaks.push_back(start + lines[static_cast<std::size_t>(line)]);
                    lineOfBreak.push_back(lineCount + line);
                    paragraphLines.push_back(line - pieceStart);
                    paragraphOfBreak.push_back(paragraphLines.size());
                    pieceStart = line;
                }
                paragraphLines.push_back(static_cast<int>(lines.size()) - pieceStart);
                lineCount += static_cast<int>(lines.size());
            } else {
                // One at least; counting fewer keeps more lines whole at the end, and Qt counts
                // the others once it lays the paragraph out.
                paragraphLines.push_back(1);
                ++lineCount;
            }
            start = end + 1;
        }
        // The lines the field shows when scrolled to the end stay inside one paragraph.
        while (!lineOfBreak.empty() && lineCount - lineOfBreak.back() < keptTailLines()) {
            const auto joined = static_cast<std::ptrdiff_t>(paragraphOfBreak.back());
            paragraphLines[static_cast<std::size_t>(joined) - 1] +=
                paragraphLines[static_cast<std::size_t>(joined)];
            paragraphLines.erase(paragraphLines.begin() + joined);
            paragraphOfBreak.pop_back();
            lineOfBreak.pop_back();
            softBreaks.pop_back();
        }
    }
    if (softBreaks.empty()) {
        setPlainText(shown);
    } else {
        setPlainText(withSoftBreaks(shown, softBreaks));
        // The k-th soft break (from 0) ends the paragraph whose text ends at softBreaks[k] + k.
        std::size_t next = 0;
        for (QTextBlock block = document()->begin(); block.isValid() && next < softBreaks.size();
             block = block.next()) {
            const int end = block.position() + block.length() - 1;
            if (end == softBreaks[next] + static_cast<int>(next)) {
                block.setUserState(EndsInSoftBreak);
                ++next;
            }
        }
        hasSoftBreaks_ = true;
        splitWidth_ = viewport()->width();
    }
    if (paragraphLines.size() == static_cast<std::size_t>(document()->blockCount())) {
        setLineCounts(document()->begin(), paragraphLines);
    } else {
        // The scroll bar counts the lines of the paragraphs laid out, and one for any other.
        layOut(document()->begin(), ShortestSplitParagraph);
    }
    writing_ = false;
    forgetLineSearch(0);
    text_ = text;
    paragraphCount_ = document()->blockCount();
    const std::string last = paragraphBytes(document()->lastBlock());
    lastParagraphStart_ = text_.size() >= last.size() ? text_.size() - last.size() : 0;
}

int ExpressionEdit::shownLines() const {
    return viewport()->height() / std::max(1, fontMetrics().lineSpacing());
}

int ExpressionEdit::keptTailLines() const {
    // When Qt jumps to a line, where it draws it depends on whether the line starts a paragraph.
    // Scrolled to the end, the field's top line is inside the last paragraph when it keeps more
    // lines than the field shows, as it would be in the unsplit paragraph.
    return shownLines() + 1;
}

void ExpressionEdit::splitFinishedLines() {
    if (!canSplit()) return;
    auto* layout = static_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    QTextBlock last = document()->lastBlock();
    layout->ensureBlockLayout(last);
    // Shortened by Backspace, the last paragraph takes the piece before back while the field's
    // top line is still above it, so that the join moves no line Qt has at the top.
    if (last.layout()->lineCount() <= std::max(1, shownLines() - 2) &&
        isSoftBreakAfter(last.previous())) {
        takeBackLastPiece();
        return;
    }
    if (last.length() < ShortestSplitParagraph) return;
    const QTextLayout* lines = last.layout();
    std::vector<int> cuts;  // positions in the paragraph before which a soft break goes
    for (int line = PieceLines; lines->lineCount() - line >= keptTailLines(); line += PieceLines)
        cuts.push_back(lines->lineAt(line).textStart());
    if (cuts.empty()) return;
    const std::string finished = multiLineFromQt(last.text().left(cuts.back()));
    // The split must fall where the bytes say it does; a text that does not convert back as it
    // was converted keeps its paragraph whole.
    if (text_.compare(lastParagraphStart_, finished.size(), finished) != 0) return;
    const int start = last.position();
    const int lineCount = lines->lineCount();
    keepingTopLine(last, last.firstLineNumber() + PieceLines, [this, start, &cuts, lineCount] {
        writing_ = true;
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            cursor.setPosition(start + *cut);
            cursor.insertBlock();
        }
        cursor.endEditBlock();
        writing_ = false;
        notePieces(document()->findBlock(start), cuts.size(), lineCount);
    });
    lastParagraphStart_ += finished.size();
}

void ExpressionEdit::notePieces(const QTextBlock& first, std::size_t breaks, int lines) {
    QTextBlock piece = first;
    for (std::size_t count = 0; count < breaks; ++count, piece = piece.next())
        piece.setUserState(EndsInSoftBreak);
    piece.setUserState(-1);
    std::vector<int> counts(breaks, PieceLines);
    counts.push_back(lines - static_cast<int>(breaks) * PieceLines);
    setLineCounts(first, counts);
    paragraphCount_ = document()->blockCount();
    hasSoftBreaks_ = true;
    splitWidth_ = viewport()->width();
}

void ExpressionEdit::keepingTopLine(const QTextBlock& first, int firstMoved,
                                    const std::function<void()>& change) {
    // Qt's view remembers its top line by paragraph number and line within it, with the fraction
    // of a pixel it has scrolled past. Splitting or joining paragraphs above the top line would
    // leave that number on another paragraph, and the next scroll, reckoned from there, would
    // move the text by a pixel. So the view goes up to the first line of the first paragraph the
    // change touches, which keeps its number, and back down, a round trip that leaves the
    // fraction as it was.
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int anchor = first.firstLineNumber();
    if (top < firstMoved && firstVisibleBlock().blockNumber() <= first.blockNumber()) {
        change();
        return;
    }
    bar->setValue(anchor);
    change();
    bar->setValue(top);
}

void ExpressionEdit::takeBackLastPiece() {
    // The piece starts where Qt wrapped, so joined again it wraps as in the whole paragraph.
    const QTextBlock piece = document()->lastBlock().previous();
    const std::size_t bytes = paragraphBytes(piece).size();
    keepingTopLine(piece, document()->lastBlock().firstLineNumber(), [this] {
        writing_ = true;
        QTextCursor cursor(document());
        cursor.setPosition(tailStart() - 1);
        cursor.deleteChar();
        writing_ = false;
    });
    document()->lastBlock().setUserState(-1);
    layOut(document()->lastBlock(), 0);
    lastParagraphStart_ -= bytes;
    paragraphCount_ = document()->blockCount();
}

void ExpressionEdit::joinSoftBreaks() {
    if (!hasSoftBreaks_) return;
    const QTextCursor cursor = textCursor();
    int anchor = cursor.anchor();
    int position = cursor.position();
    int anchorShift = 0;
    int positionShift = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!isSoftBreakAfter(block)) continue;
        const int breakAt = block.position() + block.length() - 1;
        if (breakAt < anchor) ++anchorShift;
        if (breakAt < position) ++positionShift;
    }
    anchor -= anchorShift;
    position -= positionShift;
    resetText(text_, false);
    QTextCursor restored(document());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

void ExpressionEdit::setLineCounts(QTextBlock from, const std::vector<int>& counts) {
    for (const int count : counts) {
        from.setLineCount(count);
        from = from.next();
    }
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    Q_EMIT layout->documentSizeChanged(layout->documentSize());
}

void ExpressionEdit::layOut(QTextBlock from, int shortest) {
    auto* layout = static_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    for (QTextBlock block = from; block.isValid(); block = block.next()) {
        if (block.length() >= shortest) layout->ensureBlockLayout(block);
    }
}

int ExpressionEdit::tailStart() const {
    return document()->lastBlock().position();
}

void ExpressionEdit::joinIfEditReaches(int from) {
    if (!hasSoftBreaks_ || from >= tailStart()) return;
    // A Backspace at the start of the last paragraph takes the lines split off just before it
    // back into it, which a later split cuts again.
    const QTextBlock previous = document()->lastBlock().previous();
    if (from >= previous.position() && isSoftBreakAfter(previous)) {
        takeBackLastPiece();
        return;
    }
    // An edit among the other finished lines would leave them wrapped as they were before it, so
    // the record becomes one paragraph again first; it is split again at the next update.
    joinSoftBreaks();
}

void ExpressionEdit::keyPressEvent(QKeyEvent* event) {
    const QTextCursor cursor = textCursor();
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                       !(event->modifiers() & Qt::ControlModifier);
    int from = cursor.selectionStart();
    bool edits = typed || event->matches(QKeySequence::Cut) ||
                 event->matches(QKeySequence::DeleteEndOfWord) ||
                 event->matches(QKeySequence::DeleteEndOfLine) || event->key() == Qt::Key_Delete;
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        QTextCursor word = cursor;
        word.movePosition(QTextCursor::PreviousWord);
        from = std::min(from, word.position());
        edits = true;
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        from = 0;
        edits = true;
    } else if (event->key() == Qt::Key_Backspace) {
        if (!cursor.hasSelection()) from = cursor.position() - 1;
        edits = true;
    }
    if (edits) joinIfEditReaches(from);

    // The sign key's code, the soft hyphen, is a character Qt's text fields refuse to insert as
    // "not printable"; this field takes it like any other typed character.
    if (event->text() == QString(QChar(0xAD)) && !isReadOnly()) {
        insertPlainText(event->text());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ExpressionEdit::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && clicked_) clicked_();
}

void ExpressionEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QTextCursor under = cursorForPosition(event->position().toPoint());
    const QTextBlock block = under.block();
    const QString text = block.text();
    const auto inNumber = [&text](int at) {
        const QChar ch = text.at(at);
        return ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char(',') ||
               ch == QChar(0x2212) || ch == QLatin1Char('-');
    };
    int from = under.positionInBlock();
    int to = from;
    // The pointer may fall just after the number's last character.
    if (to < text.size() && !inNumber(to) && from > 0 && inNumber(from - 1)) to = --from;
    if (to >= text.size() || !inNumber(to)) return;
    while (from > 0 && inNumber(from - 1))
        --from;
    while (to < text.size() && inNumber(to))
        ++to;
    QTextCursor number(document());
    number.setPosition(block.position() + from);
    number.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    setTextCursor(number);
}

void ExpressionEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        joinIfEditReaches(textCursor().selectionStart() + std::min(event->replacementStart(), 0));
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ExpressionEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The soft breaks stand for the wraps of one width only.
    if (hasSoftBreaks_ && viewport()->width() != splitWidth_) joinSoftBreaks();
}

void ExpressionEdit::dropEvent(QDropEvent* event) {
    // A dropped text moved within the field is also taken from where it was.
    if (hasSoftBreaks_) joinSoftBreaks();
    QPlainTextEdit::dropEvent(event);
}

void ExpressionEdit::insertFromMimeData(const QMimeData* source) {
    joinIfEditReaches(textCursor().selectionStart());
    const QString pasted = source->hasText() ? source->text() : QString();
    if (pasted.size() >= LongPaste && pasteSplit(pasted)) return;
    QPlainTextEdit::insertFromMimeData(source);
}

bool ExpressionEdit::canSplit() const {
    // Qt wraps a paragraph only once the field is shown at its width, and the soft breaks already
    // placed stand for the wraps of one width.
    return isVisible() && !(hasSoftBreaks_ && viewport()->width() != splitWidth_);
}

std::vector<int> ExpressionEdit::writeSplit(const QTextBlock& first, const QString& paragraph) {
    const std::vector<int> lines = lineStarts(paragraph, *this);
    const std::size_t kept = static_cast<std::size_t>(keptTailLines());
    std::vector<int> softBreaks;
    for (std::size_t line = PieceLines; line + kept <= lines.size(); line += PieceLines)
        softBreaks.push_back(lines[line]);
    if (softBreaks.empty()) return softBreaks;
    const int start = first.position();
    writing_ = true;
    QTextCursor edit(document());
    edit.setPosition(start);
    edit.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edit.insertText(withSoftBreaks(paragraph, softBreaks));
    writing_ = false;
    notePieces(document()->findBlock(start), softBreaks.size(), static_cast<int>(lines.size()));
    return softBreaks;
}

bool ExpressionEdit::pasteSplit(const QString& pasted) {
    // Qt would lay the pasted line out whole in the last paragraph: it goes in already split, as
    // the pieces and the short last paragraph the typing of it would have left.
    const QTextCursor cursor = textCursor();
    const QTextBlock last = document()->lastBlock();
    const int start = last.position();
    if (isReadOnly() || !canSplit() || cursor.selectionStart() < start ||
        std::any_of(pasted.begin(), pasted.end(),
                    [](QChar ch) { return isParagraphEnd(ch) || ch == QChar::LineSeparator; })) {
        return false;
    }
    const QString before = last.text().left(cursor.selectionStart() - start);
    const QString paragraph = before + pasted + last.text().mid(cursor.selectionEnd() - start);
    const std::vector<int> softBreaks = writeSplit(last, paragraph);
    if (softBreaks.empty()) return false;
    const int caret = static_cast<int>(before.size() + pasted.size());
    // Soft breaks before the caret; one where it is puts it on the next line.
    const auto caretShift = std::count_if(softBreaks.begin(), softBreaks.end(),
                                          [caret](int at) { return at <= caret; });

    forgetLineSearch(lastParagraphStart_);
    engineBytes_ = std::min(engineBytes_, lastParagraphStart_);
    text_.resize(lastParagraphStart_);
    text_ += multiLineFromQt(paragraph);
    // The last piece is short: converted alone, it tells where it starts in the bytes.
    lastParagraphStart_ = text_.size() - multiLineFromQt(paragraph.mid(softBreaks.back())).size();
    QTextCursor placed(document());
    placed.setPosition(start + caret + static_cast<int>(caretShift));
    setTextCursor(placed);
    ensureCursorVisible();
    if (edited_) edited_();
    return true;
}

QMimeData* ExpressionEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return QPlainTextEdit::createMimeDataFromSelection();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString text;
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        if (block.position() > start && !isSoftBreakAfter(block.previous()))
            text += QLatin1Char('\n');
        const int from = std::max(start - block.position(), 0);
        const int to = std::min(end - block.position(), block.length() - 1);
        if (to > from) text += block.text().mid(from, to - from);
    }
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

void ExpressionEdit::onContentsChange(int position, int removed, int added) {
    static_cast<void>(removed);
    static_cast<void>(added);
    if (writing_) return;
    userChangeFrom_ = userChanged_ ? std::min(userChangeFrom_, position) : position;
    userChanged_ = true;
}

void ExpressionEdit::onTextChanged() {
    if (writing_ || !userChanged_) return;
    userChanged_ = false;
    const QTextBlock last = document()->lastBlock();
    if (document()->blockCount() == paragraphCount_ && userChangeFrom_ >= last.position()) {
        // Typing at the end: only the last paragraph has changed.
        forgetLineSearch(lastParagraphStart_);
        engineBytes_ = std::min(engineBytes_, lastParagraphStart_);
        text_.resize(lastParagraphStart_);
        text_ += paragraphBytes(last);
        // Kept short, the last paragraph costs Qt the same to lay out at every key.
        splitFinishedLines();
    } else {
        forgetLineSearch(0);
        engineBytes_ = 0;
        text_ = widgetText();
        paragraphCount_ = document()->blockCount();
        const std::size_t lastSize = paragraphBytes(last).size();
        lastParagraphStart_ = text_.size() >= lastSize ? text_.size() - lastSize : 0;
    }
    if (edited_) edited_();
}

}  // namespace abaquin
