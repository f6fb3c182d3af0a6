// The expression field holds a record that grows for weeks: it is updated by what changed and
// keeps its finished lines in paragraphs of their own. Whatever it does inside, it must hold and
// show exactly the engine's text, wrapped as one paragraph would be.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ops/output.h"
#include "tests/window/primary_selection.h"
#include "ui/controls.h"
#include "ui/event_table.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/expression_edit.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/widget_script.h"
#include "ui/window_model.h"

namespace abaquin {
namespace {

// Makes `field` the focused field of the active window, where it shows its caret.
void focusWindowOf(QWidget& field) {
    field.activateWindow();
    field.setFocus(Qt::OtherFocusReason);
    for (int wait = 0; wait < 100 && !field.hasFocus(); ++wait)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ExpressionFieldTest : public testing::Test {
  protected:
    void SetUp() override {
        // A blinking caret would show or not depending on how long the typing took.
        QApplication::setCursorFlashTime(0);
        field.setFont(dialogFont());
        field.resize(280, 90);
        field.show();
        QApplication::processEvents();
    }

    // What the same text looks like as one plain paragraph per line, scrolled to its end.
    QImage plainLook(const std::string& text) {
        QPlainTextEdit plain;
        plain.setFont(field.font());
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.resize(field.size());
        plain.show();
        plain.setPlainText(multiLineToQt(text));
        plain.moveCursor(QTextCursor::End);
        plain.ensureCursorVisible();
        focusWindowOf(plain);
        QApplication::processEvents();
        return plain.grab().toImage();
    }

    QImage look() {
        field.moveCursor(QTextCursor::End);
        field.ensureCursorVisible();
        focusWindowOf(field);
        QApplication::processEvents();
        return field.grab().toImage();
    }

    // Shows `text` as the engine would after changing the shown text from byte `changedFrom` on.
    void show(const std::string& text, std::size_t changedFrom) {
        field.showText(text, changedFrom);
        shown = text;
        ASSERT_EQ(field.lastLine(), lastLineOf(text));
    }

    void typeKey(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&field, &press);
    }

    ExpressionEdit field{nullptr};
    std::string shown;
};

// A record of keypad calculations, one line of many wraps, with now and then a change before its
// end as the engine makes them: an evaluation mark inserted, an operand wrapped in a function,
// a key taken back.
TEST_F(ExpressionFieldTest, UpdatesHoldTheEnginesTextAndLookLikeOneWrappedParagraph) {
    std::string text;
    for (int calculation = 0; calculation < 400; ++calculation) {
        std::size_t start = text.size();
        if (!text.empty()) {
            text.pop_back();  // the '>' of the result before
            start = text.size();
            text += "] ";
        }
        show(text + "12", start);
        const std::size_t operand = text.size();
        text += "12+34";
        show(text, operand + 2);
        if (calculation % 7 == 3) {
            // A function wraps the running value, written before it.
            text.insert(operand, "V{");
            text += "}";
            show(text, operand);
        }
        if (calculation % 5 == 1) {
            const std::size_t end = text.size() - 1;
            text.pop_back();  // backspace
            show(text, end);
            text += "4";
            show(text, end);
        }
        if (calculation % 97 == 50) {
            text += "\r\n";  // a cleared entry starts a new line
            show(text, text.size() - 2);
        }
        const std::size_t before = text.size();
        text += " = 46>";
        show(text, before);
        ASSERT_EQ(field.text(), text) << "after calculation " << calculation;
    }
    EXPECT_EQ(field.widgetText(), text);
    EXPECT_GT(field.document()->blockCount(), 20) << "the finished lines were never split off";
    EXPECT_EQ(look(), plainLook(text));
}

TEST_F(ExpressionFieldTest, AnyOtherTextRewritesOnlyWhatDiffers) {
    std::string text;
    for (int calculation = 0; calculation < 200; ++calculation)
        text += "] 7x(5-2) = 21";
    show(text, 0);
    std::string other = text;
    other.replace(other.size() - 30, 30, "\xB4 x caract\xE8re \xE6\x97\xA5 ");  // é, 日
    field.writeText(other);
    EXPECT_EQ(field.text(), other);
    EXPECT_EQ(field.widgetText(), other);
    // After another writer the engine's own prefix no longer describes the field.
    show(text, text.size());
    EXPECT_EQ(field.widgetText(), text);
    EXPECT_EQ(look(), plainLook(text));
}

TEST_F(ExpressionFieldTest, TypingAtTheEndAndEditingAFinishedLineReadBackAsTyped) {
    std::string text;
    for (int calculation = 0; calculation < 300; ++calculation)
        text += "] 12+34 = 46";
    show(text, 0);
    ASSERT_GT(field.document()->blockCount(), 5);
    int edits = 0;
    field.setEditedHandler([&edits] { ++edits; });

    field.moveCursor(QTextCursor::End);
    typeKey(Qt::Key_1, QStringLiteral("1"));
    typeKey(Qt::Key_Plus, QStringLiteral("+"));
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(field.text(), text + "1");
    EXPECT_EQ(edits, 3);

    // At the very start, among the finished lines.
    field.moveCursor(QTextCursor::Start);
    typeKey(Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(field.text(), "9" + text + "1");
    EXPECT_EQ(field.widgetText(), field.text());
    EXPECT_EQ(look(), plainLook(field.text()));
    EXPECT_EQ(field.lastLine(), lastLineOf(field.text()));

    // A line break pasted among the finished lines ends the line before the typed one.
    QApplication::clipboard()->setText(QStringLiteral("7\n8"));
    field.moveCursor(QTextCursor::Start);
    field.paste();
    EXPECT_EQ(field.text(), "7\r\n89" + text + "1");
    EXPECT_EQ(field.lastLine(), "89" + text + "1");

    // A backspace across the break between a finished line and the next one.
    show(text, 0);
    const QTextBlock second = field.document()->firstBlock().next();
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(second.position());
    field.setTextCursor(cursor);
    const std::size_t erased = field.document()->firstBlock().text().size() - 1;
    typeKey(Qt::Key_Backspace);
    std::string expected = text;
    expected.erase(erased, 1);
    EXPECT_EQ(field.text(), expected);
    EXPECT_EQ(field.widgetText(), expected);
}

TEST_F(ExpressionFieldTest, CopyingAcrossFinishedLinesCopiesTheTextWithoutTheirBreaks) {
    std::string text;
    for (int calculation = 0; calculation < 100; ++calculation)
        text += "] 12+34 = 46";
    text += "\r\n5";
    show(text, 0);
    ASSERT_GT(field.document()->blockCount(), 3);
    field.selectAll();
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), multiLineToQt(text));
}

// The field shows the split as a wrap, so a selection dragged across it is the line's own
// characters, and so is the primary selection.
TEST_F(ExpressionFieldTest, ASelectionDraggedAcrossASplitIsThePrimarySelectionAsShown) {
    std::string text;
    for (int calculation = 0; calculation < 100; ++calculation)
        text += "] 12+34 = 46";
    show(text, 0);
    const QTextBlock first = field.document()->firstBlock();
    ASSERT_TRUE(first.next().isValid()) << "the line was never split";
    QTextCursor from(field.document());
    from.setPosition(first.position() + first.length() - 4);
    QTextCursor to(field.document());
    to.setPosition(first.next().position() + 3);
    field.setTextCursor(to);
    field.ensureCursorVisible();
    clearPrimarySelection();
    const QPoint start = field.cursorRect(from).center();
    const QPoint end = field.cursorRect(to).center();
    for (const auto& [type, at, held] :
         {std::tuple{QEvent::MouseButtonPress, start, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseMove, end, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, end, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, at, field.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(field.viewport(), &event);
    }
    QString selected = field.textCursor().selectedText();
    ASSERT_TRUE(selected.contains(QChar::ParagraphSeparator)) << "the drag did not cross the split";
    selected.remove(QChar::ParagraphSeparator);
    EXPECT_EQ(selected, toQt(text.substr(static_cast<std::size_t>(first.length() - 4), 6)));
    expectPrimarySelection(selected);
}

// A long typed line, with blanks and without, typed key by key after a record, taken back by
// Backspace across the places where it was split, then a long line pasted after it: it reads back
// as typed, and it looks as a plain field looks after the same keys and the same paste, caret,
// wraps and scrolling included, down to the pixel at every key.
TEST_F(ExpressionFieldTest, LongTypedAndPastedLinesLookAsInAPlainField) {
    struct Case {
        const char* name;
        std::string term;
    };
    const Case cases[] = {{"with blanks", "12 + 3 "}, {"without blanks", "12+3"}};
    for (const Case& line : cases) {
        SCOPED_TRACE(line.name);
        QPlainTextEdit plain;
        plain.setFont(field.font());
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.resize(field.size());
        plain.show();
        const auto lookOf = [](QPlainTextEdit& edit) {
            edit.moveCursor(QTextCursor::End);
            edit.ensureCursorVisible();
            focusWindowOf(edit);
            QApplication::processEvents();
            return edit.grab().toImage();
        };
        // Compared at every key while neither draws a caret: only the focused one would.
        int keysLookingAlike = 0;
        int keysFindingTheLastLine = 0;
        int keys = 0;
        const auto typeBoth = [&](int key, const QString& text) {
            for (QWidget* edit : {static_cast<QWidget*>(&field), static_cast<QWidget*>(&plain)}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                QApplication::sendEvent(edit, &press);
            }
            QApplication::processEvents();
            ++keys;
            if (field.grab().toImage() == plain.grab().toImage()) ++keysLookingAlike;
            if (field.lastLine() == lastLineOf(field.text())) ++keysFindingTheLastLine;
        };

        const std::string record = "] 1 + 2 = 3\r\n";
        show(record, 0);
        plain.setPlainText(multiLineToQt(record));
        std::string typed;
        while (typed.size() < 600)
            typed += line.term;
        field.moveCursor(QTextCursor::End);
        plain.moveCursor(QTextCursor::End);
        field.setCursorWidth(0);
        plain.setCursorWidth(0);
        for (const char ch : typed)
            typeBoth(Qt::Key_unknown, QString(QLatin1Char(ch)));
        EXPECT_EQ(field.text(), record + typed);
        EXPECT_EQ(field.widgetText(), record + typed);
        EXPECT_GT(field.document()->blockCount(), 2) << "the typed line was never split";
        EXPECT_EQ(lookOf(field), lookOf(plain));

        // Backspace over several lines: each takes the character before the caret.
        std::string kept = record + typed;
        for (int press = 0; press < 200; ++press) {
            typeBoth(Qt::Key_Backspace, {});
            kept.pop_back();
        }
        EXPECT_EQ(keysLookingAlike, keys);
        EXPECT_EQ(keysFindingTheLastLine, keys);
        field.setCursorWidth(1);
        plain.setCursorWidth(1);
        EXPECT_EQ(field.text(), kept);
        EXPECT_EQ(field.widgetText(), kept);
        EXPECT_EQ(lookOf(field), lookOf(plain));

        // A long line pasted at the end, then selected whole and copied.
        std::string pasted;
        while (pasted.size() < 20000)
            pasted += line.term;
        QApplication::clipboard()->setText(toQt(pasted));
        field.paste();
        plain.paste();
        EXPECT_EQ(field.text(), kept + pasted);
        EXPECT_EQ(field.widgetText(), kept + pasted);
        EXPECT_EQ(lookOf(field), lookOf(plain));
        typeBoth(Qt::Key_5, QStringLiteral("5"));
        EXPECT_EQ(field.text(), kept + pasted + "5");
        EXPECT_EQ(lookOf(field), lookOf(plain));
        field.selectAll();
        field.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), multiLineToQt(kept + pasted + "5"));
    }
}

// Enter on a long typed line: the engine writes the line again from its start as the record shows
// it. The field must hold and show the new text, however many pieces the line was split into, and
// whether the line goes on from a record line or starts one of its own.
class LineWrittenAgainTest : public ExpressionFieldTest,
                             public testing::WithParamInterface<const char*> {};

TEST_P(LineWrittenAgainTest, LooksAsInAPlainField) {
    std::string record;
    for (int calculation = 0; calculation < 200; ++calculation)
        record += "] 12 + 34 = 46";
    record += GetParam();
    show(record, 0);
    std::string typed = "1";
    std::string written = "1";
    while (typed.size() < 20000) {
        typed += "+2";
        written += " + 2";
    }
    written += " = 20,001.00>";
    QApplication::clipboard()->setText(toQt(typed));
    field.moveCursor(QTextCursor::End);
    field.paste();
    ASSERT_EQ(field.text(), record + typed);
    ASSERT_GT(field.document()->blockCount(), 100) << "the pasted line was never split";

    show(record + written, record.size());
    EXPECT_EQ(field.text(), record + written);
    EXPECT_EQ(field.widgetText(), record + written);
    EXPECT_GT(field.document()->blockCount(), 100) << "the written line was not split";
    EXPECT_EQ(look(), plainLook(record + written));
    // Backspace at the end still takes the last character, and typing goes on there.
    typeKey(Qt::Key_Backspace);
    typeKey(Qt::Key_7, QStringLiteral("7"));
    written.back() = '7';
    EXPECT_EQ(field.text(), record + written);
    EXPECT_EQ(look(), plainLook(record + written));
}

// After a result on the same line, and on a line of its own.
INSTANTIATE_TEST_SUITE_P(AfterARecord, LineWrittenAgainTest, testing::Values(">", ">\r\n"));

// The window, noting the last text the engine gave its expression field.
class NotingWindow : public KeypadDialog {
  public:
    void showRecord(const std::string& text, std::size_t unchangedPrefix) override {
        given = text;
        KeypadDialog::showRecord(text, unchangedPrefix);
    }
    void writeExpression(const std::string& text) override {
        given = text;
        KeypadDialog::writeExpression(text);
    }
    std::string given;
};

// The engine tells the window how much of the record is unchanged; every key, whatever it
// rewrites, must leave the window showing the text the engine gave it last.
TEST(ExpressionFieldInTheWindow, EveryKeyLeavesTheFieldShowingTheEnginesText) {
    NotingWindow window;
    ASSERT_TRUE(window.setUp());
    window.show();
    QApplication::processEvents();
    WidgetScript script(window);
    ASSERT_EQ(script.select(ModeSelector, "SCIENCE"), std::nullopt);

    std::vector<int> keys;
    for (const Control& row : controls()) {
        const bool button = row.kind == ControlKind::Button || row.kind == ControlKind::PictureKey;
        // The keypad's keys, the conversion arrows among them; not "Exit" or "Aide", nor the
        // Enter key, which reads a typed line back from the field, nor the key that clears all,
        // so that the record grows long.
        if (button && row.number != ExitButton && row.number != HelpButton &&
            row.number != DefaultButton && row.number != ClearAllKey)
            keys.push_back(row.number);
    }
    const auto* field = dynamic_cast<QPlainTextEdit*>(window.control(ExpressionField));
    ASSERT_NE(field, nullptr);
    int mostParagraphs = 0;
    std::mt19937 random(20261216);
    for (int press = 0; press < 3000; ++press) {
        const int key = keys[random() % keys.size()];
        raiseEvent(window.state(), window.model(), Event{EventKind::Click, key, {}});
        ASSERT_EQ(window.expressionFieldText(), window.given)
            << "after key " << key << " (press " << press << ")";
        mostParagraphs = std::max(mostParagraphs, field->document()->blockCount());
    }
    EXPECT_GT(mostParagraphs, 10) << "the record never grew long enough to be split";
}

}  // namespace
}  // namespace abaquin
