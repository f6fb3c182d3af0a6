// Backspace over keys that only a typed line can enter.
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "null_display.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/keyboard_mode.h"
#include "ops/mode_selector.h"
#include "ops/operator_entry.h"

namespace abaquin {
namespace {

// Each typed line ends in a key that backspace has to leave in place, so two presses must change
// neither the history, the operand text nor the record. The second press shows that the first left
// nothing half undone: "1," must not become "1" and then an empty operand.
TEST(EditingTest, KeysThatCannotBeUndoneArePutBack) {
    const struct {
        const char* name;
        std::string_view mode;
        const char* typed;  // the keys, and so the key history
        const char* text;
        const char* expression;
    } cases[] = {
        {"group separator", "NORMAL", "1,", "1,", "1,"},
        {"hours letter", "T/\xB0 *60", "1h", "1h", "1h"},
        {"seconds letter, not the sine", "T/\xB0 *60", "(5s", "5s", " (5s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NullDisplay display;
        EngineState state(display);
        setUpEngine(state);
        selectMode(state, std::string(c.mode));
        // These are preconditions. If the line were refused or stored differently, the comparisons
        // after backspace would prove nothing. The three texts differ: "(5s" leaves the operand
        // "5s" but the record " (5s".
        ASSERT_TRUE(evaluateTypedLine(state, c.typed));
        ASSERT_EQ(state.calculation.keyHistory, c.typed);
        ASSERT_EQ(state.calculation.currentToken.text, c.text);
        ASSERT_EQ(state.calculation.expressionText.text(), c.expression);

        backspace(state);
        backspace(state);

        EXPECT_EQ(state.calculation.keyHistory, c.typed);
        EXPECT_EQ(state.calculation.currentToken.text, c.text);
        EXPECT_EQ(state.calculation.expressionText.text(), c.expression);
    }
}

TEST(EditingTest, ARestoredRecordIsKeptAndTheCalculationAfterItStartsAfresh) {
    const struct {
        const char* name;
        const char* record;
        const char* restored;
    } cases[] = {
        {"a result still open is closed as clear entry closes it", "2 + 3 = 5.00>",
         "2 + 3 = 5.00] \r\n"},
        {"a line already ended gets no second one", "2 + 3 = 5.00] \r\n", "2 + 3 = 5.00] \r\n"},
        {"an unfinished calculation is ended", "7 * ", "7 * ] \r\n"},
        {"an empty record stays empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NullDisplay display;
        EngineState state(display);
        setUpEngine(state);
        // A calculation left pending in this window must not reach into the restored one.
        ASSERT_TRUE(evaluateTypedLine(state, "9*("));

        // Restoring also closes the record: a trailing '>' becomes "] " plus a line end, and "7 *
        // " gets the same ending, so later keys cannot continue the old calculation.
        restoreRecord(state, c.record);
        EXPECT_EQ(state.calculation.expressionText.text(), c.restored);
        // The "9*(" typed before left a level open. Had it survived, the 5 expected below would be
        // computed inside it.
        EXPECT_TRUE(state.calculation.parenStack.empty());
        EXPECT_EQ(state.calculation.keyHistory, "");

        ASSERT_TRUE(evaluateTypedLine(state, "2+3="));
        EXPECT_EQ(state.calculation.currentToken.result, 5);
        // Only the start is compared, because the new calculation is appended behind the restored
        // text.
        EXPECT_TRUE(state.calculation.expressionText.text().starts_with(c.restored));
    }
}

}  // namespace
}  // namespace abaquin
