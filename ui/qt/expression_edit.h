// The expression field: a plain-text editor holding the running record of every calculation,
// which after weeks of use is megabytes long, and which must still answer a key at once.
//
// Qt lays a paragraph out as a whole at every change in it, and the keypad writes the whole
// record as one line. So the field keeps the end of the last line in a paragraph of its own, and
// once that paragraph has grown past a few lines, splits its finished lines off, at the very
// places Qt wrapped them (WrapFinder), into paragraphs that are never laid out again. Such a
// split is soft: it shows as the line wrap it replaces, it is no character of the text, and the
// field reads its text back without it. A line the user types grows and shrinks the same way; a
// pasted one, or one the engine writes, goes in already split.
//
// The field also keeps its text as the engine's bytes (RecordLines), so that reading it back
// converts nothing, and an update from the engine rewrites only what changed, usually an append.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/qt/held_double_click.h"
#include "ui/record_lines.h"

class QMimeData;

namespace abaquin {

class ExpressionEdit : public QPlainTextEdit {
  public:
    explicit ExpressionEdit(QWidget* parent);

    // The engine's text, whose first `unchangedPrefix` bytes are those of the text it showed
    // last through this function.
    void showText(const std::string& text, std::size_t unchangedPrefix);
    // Any other text the program writes; compared with what the field holds, so that it too
    // rewrites only what differs.
    void writeText(const std::string& text);

    // The field's text, Windows-1252 with "\r\n" line breaks, kept up to date with every edit.
    const std::string& text() const { return record_.text(); }
    // The last line of text(), after its last line break; at the end of a long line typed in
    // the field, found without reading the line again at every key.
    std::string_view lastLine() const { return record_.lastLine(); }
    // The same, read from the widget's paragraphs: what the user sees.
    std::string widgetText() const;

    // Selects the character `fromEnd` characters before the end of the text (1 for the last),
    // counted in the text's characters: soft breaks are none.
    void selectBeforeEnd(std::size_t fromEnd);

    // Runs after each change the user makes (typing, pasting, cutting), once text() holds it.
    void setEditedHandler(std::function<void()> handler) { edited_ = std::move(handler); }
    // Runs after a left mouse press into the field, once the toolkit has placed the caret where
    // the pointer is: the window model then puts it where it belongs.
    void setClickedHandler(std::function<void()> handler) { clicked_ = std::move(handler); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Selects the whole number under the pointer, grouping and sign included, not the piece
    // between two separators that a word would be; the primary selection holds it too.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // While the button of a double click is held on the number it selected, the number stays
    // selected: Qt would go back to the word it selected itself.
    void mouseMoveEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

  private:
    struct RewriteStart;
    void replaceFrom(const std::string& text, std::size_t same);
    // The paragraph from which an update that keeps the first `cut` bytes is written: the last
    // one, or one before it whose start the change cannot move; none when the walk back is long.
    std::optional<RewriteStart> rewriteStart(std::size_t cut) const;
    void resetText(const std::string& text, bool splitLongLines);
    // Marks the paragraphs that end before each of `breaks`, positions in the text without them.
    void markSoftBreaks(const std::vector<int>& breaks);
    void splitFinishedLines();
    // How many whole lines the field shows.
    int shownLines() const;
    // How many lines the last paragraph keeps when its finished lines are split off.
    int keptTailLines() const;
    // Marks the `breaks` pieces from `first` on as ending in soft breaks and the paragraph after
    // them as the last, and shares among them the `lines` of the paragraph they were cut from.
    void notePieces(const QTextBlock& first, std::size_t breaks, int lines);
    void takeBackLastPiece();
    // Runs `change`, which splits or joins paragraphs from `first` on without moving a line and
    // gives the lines from the field's line `firstMoved` on other paragraph numbers, and leaves
    // the view on the line it showed at the top.
    void keepingTopLine(const QTextBlock& first, int firstMoved,
                        const std::function<void()>& change);
    void joinSoftBreaks();
    void joinIfEditReaches(int from);
    bool canSplit() const;
    // Writes `paragraph` over the text from the start of `first` to the end, cut where Qt wraps
    // it into pieces that end in soft breaks, as typing it would have left it. Returns where the
    // soft breaks go in `paragraph`; none, and nothing written, when it is too short for one.
    std::vector<int> writeSplit(const QTextBlock& first, const QString& paragraph);
    bool pasteSplit(const QString& pasted);
    // Lays out the paragraphs from `from` on that have at least `shortest` characters, so that
    // the scroll bar counts their lines as a single wrapped paragraph would have them.
    void layOut(QTextBlock from, int shortest);
    // Gives the paragraphs from `from` on the line counts Qt would find in laying them out, which
    // the scroll bar counts, without laying them out: Qt does that for the few it shows.
    void setLineCounts(QTextBlock from, const std::vector<int>& counts);
    void onTextChanged();

    RecordLines record_;
    bool writing_ = false;  // the program, not the user, is changing the text
    // Where the user's changes start since the text was last read after one.
    std::optional<int> userChangeFrom_;
    int paragraphCount_ = 1;
    // The width the soft breaks were placed for; none while the field has none.
    std::optional<int> splitWidth_;
    std::function<void()> edited_;
    std::function<void()> clicked_;
    // The number a double click selected, until the next press.
    HeldDoubleClick doubleClicked_;
};

}  // namespace abaquin
