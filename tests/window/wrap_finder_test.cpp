// The wrap finder lays long lines out a window at a time and cuts them into pieces: wherever it
// says a line starts must be where Qt, laying the same text out whole, starts one.
#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/qt/dialog_units.h"
#include "ui/qt/wrap_finder.h"

namespace abaquin {
namespace {

QString repeated(const QString& piece, int size) {
    QString text;
    while (text.size() < size)
        text += piece;
    return text;
}

// Where Qt starts the lines of `paragraph`, laid out whole.
std::vector<int> qtLineStarts(const QString& paragraph, const QFont& font,
                              const QTextOption& option, qreal width) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

class WrapFinderTest : public testing::Test {
  protected:
    QFont font = dialogFont();
    // A plain-text field's: lines wrap at word boundaries, or anywhere in a word wider than one.
    QTextOption option = QPlainTextEdit().document()->defaultTextOption();
};

struct Paragraph {
    const char* name;
    QString text;
};

// Longer than the finder's windows; lines that may break at blanks, only after operators, nowhere
// (Qt's look-ahead runs to the paragraph's end), at words wider than a line, and at characters
// outside the Basic Multilingual Plane, which a window must not cut in two.
const std::vector<Paragraph>& paragraphs() {
    static const std::vector<Paragraph> all{
        {"blanks", repeated(QStringLiteral("12 + 3 "), 6000)},
        {"operators", repeated(QStringLiteral("12+3"), 6000)},
        {"digits", repeated(QStringLiteral("1234567890"), 6000)},
        {"long words",
         repeated(QStringLiteral("] 123456789012345678901234567890123456 + 7 "), 6000)},
        {"surrogates", repeated(QStringLiteral("1\U0001D70B2\U0001D70B3"), 6000)},
    };
    return all;
}

// At many widths, so that the finder's windows end at all places in a line and in a word.
TEST_F(WrapFinderTest, LineStartsAreThoseOfTheWholeParagraph) {
    for (qreal width = 40.5; width < 420; width += 13) {
        const WrapFinder finder(font, option, width);
        for (const Paragraph& paragraph : paragraphs()) {
            SCOPED_TRACE(std::string(paragraph.name) + " at width " + std::to_string(width));
            EXPECT_EQ(finder.lineStarts(paragraph.text),
                      qtLineStarts(paragraph.text, font, option, width));
        }
    }
}

// Each long paragraph is cut every two lines where Qt wraps it; the lines the field shows at the
// end stay in one paragraph.
TEST_F(WrapFinderTest, SoftBreaksFallOnQtsWrapsAndSpareTheLastLines) {
    const qreal width = 237.5;
    const QString lines[] = {QStringLiteral("] 1 + 2 = 3"), paragraphs()[1].text.left(3000),
                             paragraphs()[0].text.left(500), QStringLiteral("4"),
                             paragraphs()[3].text.left(700)};
    const QString text = QStringList(std::begin(lines), std::end(lines)).join(QLatin1Char('\n'));
    const int kept = 7;

    std::vector<int> breaks;
    std::vector<int> paragraphLines;
    std::vector<int> lineOfBreak;
    int start = 0;
    int lineCount = 0;
    int count = 0;
    for (const QString& line : lines) {
        const std::vector<int> wraps = qtLineStarts(line, font, option, width);
        count = static_cast<int>(wraps.size());
        const bool split = line.size() + 1 >= ShortestSplitParagraph;
        for (int piece = PieceLines; split && piece < count; piece += PieceLines) {
            breaks.push_back(start + wraps[static_cast<std::size_t>(piece)]);
            lineOfBreak.push_back(lineCount + piece);
            paragraphLines.push_back(PieceLines);
        }
        const int inLast = !split ? 1 : count - (count - 1) / PieceLines * PieceLines;
        paragraphLines.push_back(inLast);
        lineCount += split ? count : 1;
        start += static_cast<int>(line.size()) + 1;
    }
    // Breaks among the last lines are taken back, their lines joining the paragraph before; the
    // last paragraph is long enough to hold them all.
    ASSERT_GT(count, kept + PieceLines);
    while (lineCount - lineOfBreak.back() < kept) {
        lineOfBreak.pop_back();
        breaks.pop_back();
        const int joined = paragraphLines.back();
        paragraphLines.pop_back();
        paragraphLines.back() += joined;
    }
    ASSERT_GT(breaks.size(), 10u);

    const SoftBreaks found = WrapFinder(font, option, width).split(text, kept);
    EXPECT_EQ(found.breaks, breaks);
    EXPECT_EQ(found.lines, paragraphLines);
}

TEST(PieceBreaksTest, CutEveryTwoLinesAndLeaveTheLastOnesWhole) {
    const std::vector<int> starts{0, 10, 20, 30, 40, 50, 60};
    EXPECT_EQ(pieceBreaks(starts, 3), (std::vector<int>{20, 40}));
    EXPECT_EQ(pieceBreaks(starts, 4), (std::vector<int>{20}));
    EXPECT_EQ(pieceBreaks(starts, 6), std::vector<int>{});
}

// A paragraph cut off a line, of which the start is kept and the rest changed: where the finder
// says it still starts a line, Qt laying the changed line out whole starts one there.
TEST_F(WrapFinderTest, AParagraphKeepsItsStartOnlyWhereQtKeepsIt) {
    const qreal width = 237.5;
    const QString changes[] = {QString(), QStringLiteral("9"), repeated(QStringLiteral("9"), 300),
                               QStringLiteral(" + 5"), QStringLiteral("+5")};
    int kept = 0;
    for (const Paragraph& paragraph : paragraphs()) {
        const QString line = paragraph.text.left(900);
        const std::vector<int> wraps = qtLineStarts(line, font, option, width);
        const int start = wraps[wraps.size() / 2];
        for (int keep = 1; keep < 40; keep += 3) {
            for (const QString& change : changes) {
                if (!keepsItsStart(line.mid(start), keep)) continue;
                const QString changed = line.left(start + keep) + change;
                const std::vector<int> after = qtLineStarts(changed, font, option, width);
                const bool starts = std::find(after.begin(), after.end(), start) != after.end();
                EXPECT_TRUE(starts) << paragraph.name << ", keeping " << keep;
                kept += starts ? 1 : 0;
            }
        }
    }
    EXPECT_GT(kept, 0) << "no paragraph was found to keep its start";
}

}  // namespace
}  // namespace abaquin
