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

}  // namespace
}  // namespace abaquin
