// Backspace over keys that only a typed line can enter, set up directly in the state.
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "null_display.h"
#include "ops/editing.h"
#include "ops/mode_selector.h"

namespace abaquin {
namespace {

TEST(EditingTest, KeysThatCannotBeUndoneArePutBack) {
    const struct {
        const char* name;
        const char* mode;
        const char* keyHistory;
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
        selectMode(state, c.mode);
        state.keyHistory = c.keyHistory;
        state.currentToken.text = c.text;
        state.expressionText.assign(c.expression);

        backspace(state);
        backspace(state);

        EXPECT_EQ(state.keyHistory, c.keyHistory);
        EXPECT_EQ(state.currentToken.text, c.text);
        EXPECT_EQ(state.expressionText.text(), c.expression);
    }
}

}  // namespace
}  // namespace abaquin
