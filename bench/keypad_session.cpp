#include "bench/keypad_session.h"

#include <array>

#include "ops/editing.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"

namespace abaquin {
namespace {

// Sums, products, quotients, decimals and groups, each ending with '=' as a finished calculation.
constexpr std::array<std::string_view, 8> Calculations = {
    "12+34=", "7x(5-2)=", "9/4=", "250-17.5=", "3x4+5=", "(1+2)x(3+4)=", "81/9-2=", "1000x1.05=",
};

bool isNumberKey(char key) {
    return (key >= '0' && key <= '9') || key == '.';
}

}  // namespace

void pressKey(EngineState& state, char key, bool show) {
    if (isNumberKey(key)) {
        enterDigit(state, key, show);
    } else if (key == '(' || key == ')') {
        // The keypad's parenthesis keys show the expression after the operation, which has no
        // flag of its own.
        if (key == '(') {
            openParenthesis(state);
        } else {
            closeParenthesis(state);
        }
        if (show) showExpression(state);
    } else if (key == '\b') {
        backspace(state);
    } else {
        enterOperator(state, key, show);
    }
}

void pressKeys(EngineState& state, std::string_view keys, bool show) {
    for (const char key : keys)
        pressKey(state, key, show);
}

void enterCalculations(EngineState& state, int count) {
    for (int i = 0; i < count; ++i)
        pressKeys(state, Calculations[static_cast<std::size_t>(i) % Calculations.size()], false);
}

}  // namespace abaquin
