// The expression record tells the window how much of the text it last showed is unchanged, so
// that a long record is rewritten only from the first byte a key changed.
#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "core/expression_record.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

// Between two shows the prefix can only shrink. Each change lowers it to the place of its first
// byte if that is smaller, and later growth does not raise it again, even if the same bytes
// return.
TEST(ExpressionRecordTest, EachChangeLowersTheUnchangedPrefixToItsFirstByte) {
    struct Case {
        const char* name;
        std::function<void(ExpressionRecord&)> change;
        const char* text;
        std::size_t unchanged;
    };
    const Case cases[] = {
        {"nothing", [](ExpressionRecord&) {}, "12 + 34", 7},
        {"append text", [](ExpressionRecord& r) { r += " = "; }, "12 + 34 = ", 7},
        {"append a byte", [](ExpressionRecord& r) { r += '5'; }, "12 + 345", 7},
        {"drop the last bytes", [](ExpressionRecord& r) { r.dropLast(2); }, "12 + ", 5},
        {"drop more than there is", [](ExpressionRecord& r) { r.dropLast(9); }, "", 0},
        {"insert a byte", [](ExpressionRecord& r) { r.insert(3, 'x'); }, "12 x+ 34", 3},
        {"insert text", [](ExpressionRecord& r) { r.insert(5, "V{"); }, "12 + V{34", 5},
        {"set a byte", [](ExpressionRecord& r) { r.setChar(3, '-'); }, "12 - 34", 3},
        {"erase the end", [](ExpressionRecord& r) { r.erase(2); }, "12", 2},
        {"erase inside", [](ExpressionRecord& r) { r.erase(1, 2); }, "1+ 34", 1},
        {"shrink then append",
         [](ExpressionRecord& r) {
             // Dropping 3 of 7 bytes lowers the prefix to 4. The appended blank equals the one
             // removed, yet the prefix stays at 4, because an append is not compared with the old
             // text.
             r.dropLast(3);
             r += " 56";
         },
         "12 + 56", 4},
        {"append then shrink below the old end",
         [](ExpressionRecord& r) {
             // The text grows to 9 bytes and shrinks to 6. Since that is below the 7 bytes shown,
             // the last of them counts as changed.
             r += "56";
             r.dropLast(3);
         },
         "12 + 3", 6},
        {"clear", [](ExpressionRecord& r) { r.clear(); }, "", 0},
        {"clear and write the same again",
         [](ExpressionRecord& r) {
             // Clearing lowers the prefix to 0, and writing the same text back does not restore
             // it. The assign cases differ: they compare old and new text, so "12 - 34" still
             // keeps 3 bytes.
             r.clear();
             r += "12 + 34";
         },
         "12 + 34", 0},
        {"assign a longer text", [](ExpressionRecord& r) { r.assign("12 + 34 = 46"); },
         "12 + 34 = 46", 7},
        {"assign a text that differs", [](ExpressionRecord& r) { r.assign("12 - 34"); }, "12 - 34",
         3},
        {"assign a prefix", [](ExpressionRecord& r) { r.assign("12"); }, "12", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpressionRecord record;
        record += "12 + 34";
        // Sets the starting point for the case: the window now holds the 7 bytes of "12 + 34".
        record.markShown();
        c.change(record);
        EXPECT_EQ(record.text(), c.text);
        EXPECT_EQ(record.unchangedPrefix(), c.unchanged);
        // Shown again, the whole text is what the window holds.
        record.markShown();
        EXPECT_EQ(record.unchangedPrefix(), record.size());
    }
}

TEST(ExpressionRecordTest, ChangesBeforeTheFirstShowLeaveNothingUnchanged) {
    ExpressionRecord record;
    record += "12";
    // As long as nothing was shown, the window holds no part of the text, so all of it has to be
    // written.
    EXPECT_EQ(record.unchangedPrefix(), 0u);
}

// A window that keeps its own copy of the field and rewrites only what follows the prefix it is
// told is unchanged, as a window holding a long record does.
class AppendingDisplay : public NullDisplay {
  public:
    void setExpressionField(const std::string& text) override { field = text; }
    void updateExpressionField(const std::string& text, std::size_t unchangedPrefix) override {
        // A prefix beyond the field would make replace throw std::out_of_range, so the check
        // leaves the function first.
        ASSERT_LE(unchangedPrefix, field.size());
        lastPrefix = unchangedPrefix;
        // Bytes before the prefix are never compared or repaired here. If the engine reported too
        // long a prefix, old bytes would stay in the field and the comparison with the full record
        // would fail.
        field.replace(unchangedPrefix, std::string::npos, text, unchangedPrefix);
    }
    std::string field;
    std::size_t lastPrefix = 0;
};

// Routes keys by fixed characters, without asking the settings: '\b' calls backspace, digits and
// the point are entered as number characters, and the rest go in as operators.
void pressKeys(EngineState& state, const std::string& keys) {
    for (const char key : keys) {
        if (key == '\b') {
            backspace(state);
        } else if ((key >= '0' && key <= '9') || key == '.') {
            enterDigit(state, key, true);
        } else {
            enterOperator(state, key, true);
        }
    }
}

TEST(ExpressionRecordTest, AKeyAfterManyCalculationsRewritesOnlyTheEndOfTheField) {
    struct Case {
        const char* name;
        const char* before;
        char key;
        std::size_t rewritten;  // bytes of the old record the key changes
    };
    const Case cases[] = {
        {"digit starting a calculation", "", '1', 1},  // the result mark '>' becomes "] "
        {"digit within an operand", "1", '2', 0},
        {"operator", "12", '+', 0},
        {"equals", "12+34", '=', 0},
        {"square root wraps the running value", "12+4", 'V', 6},  // "12 + 4"
        {"backspace takes the operator back", "12+", '\b', 3},    // " + "
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppendingDisplay display;
        EngineState state(display);
        setUpEngine(state);
        clearAll(state);
        // A record of this length makes the difference plain: a key that caused a full rewrite
        // would report a prefix near 0 and not one near the end.
        for (int i = 0; i < 2000; ++i)
            pressKeys(state, "12+34=");
        pressKeys(state, c.before);
        // Measured after the preparing keys, so the expected prefix counts back from the end of
        // the text as it stood just before the key. After "12+4" the root wraps the 6 bytes "12 +
        // 4", so the prefix ends 6 bytes before that end.
        const std::size_t before = state.calculation.expressionText.size();
        ASSERT_GT(before, 20000u);

        pressKeys(state, std::string(1, c.key));
        EXPECT_EQ(display.lastPrefix, before - c.rewritten);
        // The field was built up piece by piece, so equality with the whole record shows that no
        // earlier update lost or kept a wrong byte.
        EXPECT_EQ(display.field, state.calculation.expressionText.text());
    }
}

}  // namespace
}  // namespace abaquin
