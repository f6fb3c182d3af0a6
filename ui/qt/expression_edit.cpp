#include "ui/qt/expression_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "ui/qt/qt_text.h"
#include "ui/qt/wrap_finder.h"

namespace abaquin {
namespace {

// A paragraph's user state when a soft break, not a line break of the text, follows it. The mark
// is on the paragraph before the break because Qt keeps the later paragraph's state when two are
// joined: deleting a break then leaves the joined paragraph with the end it really has.
constexpr int EndsInSoftBreak = 1;

// How many lines of the text an update walks back before it writes the whole text instead. The
// pieces of a long line are walked back whatever their number: the update rewrites that line from
// there, and costs as much anyway.
constexpr int LongestWalkBack = 64;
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

// Whether the line `block` starts with also starts there in a text that keeps its first `kept`
// characters and changes the rest. A paragraph after a line break of the text always starts one.
bool stillStartsALine(const QTextBlock& block, int kept) {
    return !block.previous().isValid() || !isSoftBreakAfter(block.previous()) ||
           keepsItsStart(block.text(), kept);
}

std::vector<int> lineStartsOf(const QTextLayout& layout) {
    std::vector<int> starts;
    starts.reserve(static_cast<std::size_t>(layout.lineCount()));
    for (int line = 0; line < layout.lineCount(); ++line)
        starts.push_back(layout.lineAt(line).textStart());
    return starts;
}

}  // namespace

// The paragraph an update is written from, where it starts in the record, and the text kept from
// there up to the change, which may run on into later paragraphs.
struct ExpressionEdit::RewriteStart {
    QTextBlock block;
    std::size_t start;
    QString kept;
    bool keptSpansBreaks;
};

ExpressionEdit::ExpressionEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // The engine rewrites the field: an undo would take back its text, not the user's.
    setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (!writing_) userChangeFrom_ = std::min(userChangeFrom_.value_or(position), position);
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void ExpressionEdit::showText(const std::string& text, std::size_t unchangedPrefix) {
    // The prefix is counted from the text the engine showed last, which the field still holds up
    // to where something else was written or typed since. From there the texts are compared:
    // a line typed with the record's blanks is then kept, and only its result is added.
    replaceFrom(text, record_.samePrefix(text, unchangedPrefix));
    record_.shownByEngine();
}

void ExpressionEdit::writeText(const std::string& text) {
    const std::size_t same = record_.samePrefix(text);
    replaceFrom(text, same);
    record_.writtenByOther(same);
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
    const std::size_t cut = record_.freshStart(same);
    const std::optional<RewriteStart> from = cut == 0 ? std::nullopt : rewriteStart(cut);
    if (!from) {
        resetText(text, true);
        return;
    }
    const QString added = multiLineToQt(std::string_view(text).substr(cut));
    const QString paragraph = from->kept + added;
    // A long line the update ends in goes in already split, as a pasted one does.
    std::vector<int> softBreaks;
    if (paragraph.size() >= LongPaste && canSplit() &&
        std::none_of(added.begin(), added.end(), isParagraphEnd)) {
        softBreaks = writeSplit(from->block, paragraph);
    }
    std::size_t tail = from->start;
    if (softBreaks.empty()) {
        // What is kept of the paragraph stays, with any selection in it, unless it runs on into
        // the paragraphs after it: they are joined again into this one.
        writing_ = true;
        QTextCursor cursor(document());
        cursor.setPosition(from->block.position() +
                           (from->keptSpansBreaks ? 0 : static_cast<int>(from->kept.size())));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(from->keptSpansBreaks ? paragraph : added);
        writing_ = false;
    } else {
        // The last piece is short: converted alone, it tells where it starts in the bytes.
        tail = text.size() - multiLineFromQt(paragraph.mid(softBreaks.back())).size();
    }
    record_.replaceFrom(cut, text, tail);
    paragraphCount_ = document()->blockCount();
    splitFinishedLines();
}

std::optional<ExpressionEdit::RewriteStart> ExpressionEdit::rewriteStart(std::size_t cut) const {
    const std::string& text = record_.text();
    QTextBlock block = document()->lastBlock();
    std::size_t start = record_.tailStart();
    bool keptSpansBreaks = false;
    for (int walked = 0;;) {
        if (cut >= start) {
            QString kept = multiLineToQt(std::string_view(text).substr(start, cut - start));
            if (stillStartsALine(block, static_cast<int>(kept.size())))
                return RewriteStart{block, start, std::move(kept), keptSpansBreaks};
            keptSpansBreaks = true;
        }
        const QTextBlock previous = block.previous();
        if (!previous.isValid() || walked == LongestWalkBack) return std::nullopt;
        std::size_t breakBytes = 0;
        if (!isSoftBreakAfter(previous)) {
            breakBytes = record_.lineBreakBefore(start);
            ++walked;
        }
        const std::string bytes = paragraphBytes(previous);
        if (start < breakBytes + bytes.size() ||
            !record_.holds(start - breakBytes - bytes.size(), bytes)) {
            return std::nullopt;
        }
        start -= breakBytes + bytes.size();
        block = previous;
    }
}

void ExpressionEdit::resetText(const std::string& text, bool splitLongLines) {
    writing_ = true;
    const QString shown = multiLineToQt(text);
    splitWidth_.reset();
    // Every long paragraph is cut where Qt would wrap it, every few lines, before Qt holds the
    // text: a long paragraph is laid out by Qt neither now nor at a later change. Qt wraps a
    // paragraph only once the field is shown at its width.
    SoftBreaks cut;
    if (splitLongLines && isVisible()) cut = WrapFinder(*this).split(shown, keptTailLines());
    if (cut.breaks.empty()) {
        setPlainText(shown);
    } else {
        setPlainText(withSoftBreaks(shown, cut.breaks));
        markSoftBreaks(cut.breaks);
        splitWidth_ = viewport()->width();
    }
    if (cut.lines.size() == static_cast<std::size_t>(document()->blockCount())) {
        setLineCounts(document()->begin(), cut.lines);
    } else {
        // The scroll bar counts the lines of the paragraphs laid out, and one for any other.
        layOut(document()->begin(), ShortestSplitParagraph);
    }
    writing_ = false;
    record_.reset(text, paragraphBytes(document()->lastBlock()).size());
    paragraphCount_ = document()->blockCount();
}

void ExpressionEdit::markSoftBreaks(const std::vector<int>& breaks) {
    // The k-th soft break (from 0) ends the paragraph whose text ends at breaks[k] + k.
    std::size_t next = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && next < breaks.size();
         block = block.next()) {
        const int end = block.position() + block.length() - 1;
        if (end == breaks[next] + static_cast<int>(next)) {
            block.setUserState(EndsInSoftBreak);
            ++next;
        }
    }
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
    const int lineCount = last.layout()->lineCount();
    const std::vector<int> cuts = pieceBreaks(lineStartsOf(*last.layout()), keptTailLines());
    if (cuts.empty()) return;
    const std::string finished = multiLineFromQt(last.text().left(cuts.back()));
    // The split must fall where the bytes say it does; a text that does not convert back as it
    // was converted keeps its paragraph whole.
    if (!record_.holds(record_.tailStart(), finished)) return;
    const int start = last.position();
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
    record_.moveTailStart(record_.tailStart() + finished.size());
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
        cursor.setPosition(document()->lastBlock().position() - 1);
        cursor.deleteChar();
        writing_ = false;
    });
    document()->lastBlock().setUserState(-1);
    layOut(document()->lastBlock(), 0);
    record_.moveTailStart(record_.tailStart() - bytes);
    paragraphCount_ = document()->blockCount();
}

void ExpressionEdit::joinSoftBreaks() {
    if (!splitWidth_) return;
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
    resetText(record_.text(), false);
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

void ExpressionEdit::joinIfEditReaches(int from) {
    if (!splitWidth_ || from >= document()->lastBlock().position()) return;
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
    doubleClicked_.release();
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
    doubleClicked_.hold(number.selectionStart(), number.selectionEnd());
    // Qt has made the word it selected the primary selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void ExpressionEdit::mouseMoveEvent(QMouseEvent* event) {
    const auto at = [&] { return cursorForPosition(event->position().toPoint()).position(); };
    if (doubleClicked_.keeps(event->buttons(), at)) return;
    QPlainTextEdit::mouseMoveEvent(event);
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
    if (splitWidth_ && viewport()->width() != *splitWidth_) joinSoftBreaks();
}

void ExpressionEdit::dropEvent(QDropEvent* event) {
    // A dropped text moved within the field is also taken from where it was.
    joinSoftBreaks();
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
    return isVisible() && !(splitWidth_ && viewport()->width() != *splitWidth_);
}

std::vector<int> ExpressionEdit::writeSplit(const QTextBlock& first, const QString& paragraph) {
    const std::vector<int> lines = WrapFinder(*this).lineStarts(paragraph);
    const std::vector<int> softBreaks = pieceBreaks(lines, keptTailLines());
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
    record_.replaceTail(multiLineFromQt(paragraph));
    // The last piece is short: converted alone, it tells where it starts in the bytes.
    record_.moveTailStart(record_.text().size() -
                          multiLineFromQt(paragraph.mid(softBreaks.back())).size());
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

void ExpressionEdit::onTextChanged() {
    if (writing_ || !userChangeFrom_) return;
    const int changedFrom = *userChangeFrom_;
    userChangeFrom_.reset();
    const QTextBlock last = document()->lastBlock();
    if (document()->blockCount() == paragraphCount_ && changedFrom >= last.position()) {
        // Typing at the end: only the last paragraph has changed.
        record_.replaceTail(paragraphBytes(last));
        // Kept short, the last paragraph costs Qt the same to lay out at every key.
        splitFinishedLines();
    } else {
        paragraphCount_ = document()->blockCount();
        record_.reset(widgetText(), paragraphBytes(last).size());
        record_.writtenByOther(0);
    }
    if (edited_) edited_();
}

void ExpressionEdit::selectBeforeEnd(std::size_t fromEnd) {
    // The characters before the end are counted back across the paragraphs of the last line,
    // which soft breaks end without a character of the text.
    QTextBlock block = document()->lastBlock();
    auto remaining = static_cast<long long>(fromEnd);
    while (block.isValid() && remaining > block.length() - 1) {
        remaining -= block.length() - 1;
        block = block.previous();
        if (!block.isValid() || !isSoftBreakAfter(block)) return;
    }
    if (!block.isValid() || remaining <= 0) return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.length() - 1 - static_cast<int>(remaining));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace abaquin
