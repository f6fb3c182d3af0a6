// The engine's entry operations and output, where a direct look at the state shows more than an
// event script can: the operator table, the output operations with a secondary result, modes and
// bases the keypad cannot reach yet, and the guards against positions beyond the text.
#include <string>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "core/messages.h"
#include "numbers/parsing.h"
#include "ops/mode_selector.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"
#include "ops/selectors.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

// Keeps what the engine last showed, and counts the beeps.
class RecordingDisplay : public NullDisplay {
  public:
    void setExpressionField(const std::string& text) override { expression = text; }
    void setStatusLine(const std::string& text) override { status = text; }
    void setResultField(const std::string& text) override { result = text; }
    void beep() override { ++beeps; }

    std::string expression;
    std::string status;
    std::string result;
    int beeps = 0;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { setUpEngine(state); }

    // Keys as the keypad sends them: digits and number characters, operators, parentheses.
    void press(const std::string& keys) {
        for (const char key : keys) {
            if (key == '(') {
                openParenthesis(state);
            } else if (key == ')') {
                closeParenthesis(state);
            } else if (contains(state.numberChars, key)) {
                enterDigit(state, key, true);
            } else {
                enterOperator(state, key, true);
            }
        }
    }

    RecordingDisplay display;
    EngineState state{display};
};

TEST_F(EngineTest, LookupOfAnUnknownCodeGivesTheEqualsRow) {
    for (const OperatorCode code : {'\0', 'q'}) {
        const OperatorEntry& entry = lookup(state, code);
        EXPECT_EQ('=', entry.code) << int{code};
        EXPECT_EQ(" = ", entry.display);
        EXPECT_TRUE(entry.infix);
    }
}

TEST_F(EngineTest, OperatorClassesHoldTheCodesInRowOrder) {
    EXPECT_EQ(cp1252("=+-/*x^%&|TVWXcstàâälLI@paid!"), state.operatorCodes);
    EXPECT_EQ(29u, state.operatorCodes.size());
    EXPECT_EQ("=+-/*x^%&|TVWI@paid!", state.nonFunctionCodes);
}

TEST_F(EngineTest, ResultShowsTheSecondaryResultUntilANewCalculation) {
    state.secondaryResult = 2;
    showResult(state, 5);
    EXPECT_EQ("5.00; 2.00", display.result);

    startNewCalculation(state);
    EXPECT_EQ("0.00", display.result);
    EXPECT_EQ(NoSecondaryResult, state.secondaryResult);
}

TEST_F(EngineTest, RealErrorIgnoresItsMessageAndRestartsTheLine) {
    press("1+2");
    state.errorCode = ErrorCode::DivisionByZero;
    reportError(state, MessageId::InvalidExpression, '/');
    EXPECT_EQ(message(MessageId::DivisionByZero), display.status);
    EXPECT_EQ("1 + 2] ", state.expressionText.text());
    EXPECT_EQ("1 + 2] ", display.expression);
    EXPECT_EQ(ErrorCode::None, state.errorCode);
    EXPECT_EQ("", state.currentToken.text);
    EXPECT_EQ(0, state.currentToken.pendingOp);
    EXPECT_EQ(1, display.beeps);
}

TEST_F(EngineTest, RefusalWithoutErrorKeepsTheCalculation) {
    press("1+2");
    reportError(state, MessageId::InvalidCharacter, 'x');
    EXPECT_EQ("'x'" + message(MessageId::InvalidCharacter), display.status);
    EXPECT_EQ("1 + 2", state.expressionText.text());
    EXPECT_EQ("2", state.currentToken.text);
    EXPECT_EQ('+', state.currentToken.pendingOp);
    EXPECT_EQ(1, display.beeps);
}

TEST_F(EngineTest, ShowExpressionEndsOnlyTheKeyboardLeftState) {
    const struct {
        InputState before;
        InputState after;
    } cases[] = {
        {InputState::KeyboardLeft, InputState::Buttons},
        {InputState::Keyboard, InputState::Keyboard},
        {InputState::Buttons, InputState::Buttons},
    };
    for (const auto& c : cases) {
        state.inputState = c.before;
        state.expressionText.assign("1 + 2");
        showExpression(state);
        EXPECT_EQ(c.after, state.inputState) << static_cast<int>(c.before);
        EXPECT_EQ("1 + 2", display.expression);
    }
}

TEST_F(EngineTest, ScienceOnlyRefusalWritesTheKeyInItsDisplayForm) {
    const struct {
        const char* name;
        char key;
        std::string status;
    } cases[] = {
        {"function wraps a blank", 'c', "c = cos{ }"},
        {"inverse function", ArcTanCode, cp1252("ä = atan{ }")},
        {"constant e", ECode, "e"},
        {"exponent letter", 'e', "e"},
    };
    for (const auto& c : cases) {
        press("7");
        state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, MessageId::ScienceOnly, c.key);
        EXPECT_EQ(c.status + message(MessageId::ScienceOnly), display.status) << c.name;
        EXPECT_EQ("7", state.currentToken.text) << c.name;
        // The display form is built on a scratch text, so the real expression and mark stay.
        EXPECT_EQ("7", state.expressionText.text()) << c.name;
        EXPECT_EQ(0, state.expressionMark) << c.name;
        startNewCalculation(state);
        state.expressionText.clear();
    }
}

TEST_F(EngineTest, ScienceModeTakesTheExponentAndItsSign) {
    selectMode(state, "SCIENCE");
    press("1");
    pressExponentKey(state);
    enterDigit(state, SignKey, true);
    press("3");
    EXPECT_EQ("1e-3", state.currentToken.text);
    EXPECT_EQ("1e-3", state.keyHistory);

    // Away from the exponent letter the sign key still subtracts.
    enterDigit(state, SignKey, true);
    EXPECT_EQ('-', state.currentToken.pendingOp);
    EXPECT_EQ("1e-3 - ", state.expressionText.text());
}

TEST_F(EngineTest, ScienceModeTakesTheConstantEAndFunctions) {
    selectMode(state, "SCIENCE");
    pressEConstantKey(state);
    EXPECT_EQ("e", state.currentToken.text);
    EXPECT_EQ(std::string(1, ECode), state.keyHistory);
    EXPECT_EQ(message(MessageId::ButtonsMode), display.status);

    press("l=");
    EXPECT_EQ("ln{e} = 1.>", state.expressionText.text());
}

TEST_F(EngineTest, KeyboardEntryClosesAFunctionGroupWithoutDots) {
    state.inputState = InputState::Keyboard;
    press("2x(16V)");
    EXPECT_EQ(cp1252("2 x  V²{16}"), state.expressionText.text());
    EXPECT_EQ("2x{16V}", state.keyHistory);
    // Keyboard entry neither marks intermediate results nor shows the keypad status.
    EXPECT_EQ(message(MessageId::KeyboardMode), display.status);
}

TEST_F(EngineTest, ClosingKeepsUndoCopiesOfBothLevels) {
    press("2x(3+4)");
    ASSERT_TRUE(state.undoInner.has_value());
    ASSERT_TRUE(state.undoOuter.has_value());
    EXPECT_EQ("4", state.undoInner->text);
    EXPECT_EQ('+', state.undoInner->pendingOp);
    EXPECT_EQ(3, state.undoInner->left);
    EXPECT_EQ('x', state.undoOuter->pendingOp);
    EXPECT_EQ(2, state.undoOuter->left);
    EXPECT_EQ("", state.undoOuter->text);
    EXPECT_EQ("7.", state.currentToken.text);
}

// The group's value goes back to the outer level as text, and the next operator reads it again.
TEST_F(EngineTest, GroupValueTextHasTwelveSignificantDigits) {
    const struct {
        const char* inner;
        const char* text;
    } cases[] = {
        {"3", "3."},
        {"0", "0."},
        {"0.5", "0.5"},
        {"0.1", "0.1"},
        {"2.5-5", "-2.5"},
        {"1/3", "0.333333333333"},
        {"2/3", "0.666666666667"},
        {"1234567.891234567", "1234567.89123"},
        {"123456789012.7", "123456789013."},
        {"999999999999", "999999999999."},
        {"1000000000000", "1.e+012"},
        {"0.05", "5.e-002"},
        {"0.05-0.1", "-5.e-002"},
        {"0.000123456789012345", "1.23456789012e-004"},
        {"1", "1."},
    };
    for (const auto& c : cases) {
        press("(");
        press(c.inner);
        press(")");
        EXPECT_EQ(c.text, state.currentToken.text) << c.inner;
        startNewCalculation(state);
    }
}

TEST_F(EngineTest, GroupValueReadsBackInBase16) {
    onBaseSelected(state, "16");
    press("(FF)");
    EXPECT_EQ(255, parseNumber(state.numberFormat(), state.currentToken.text, 16, state.errorCode));
    press("+1=");
    EXPECT_EQ(256, state.currentToken.result);
}

// A point separates the fields of a sexagesimal operand on the keypad, so the group's value must
// come back without one: 3 seconds stay 3 seconds, not 3 minutes.
TEST_F(EngineTest, GroupValueReadsBackInTheSexagesimalMode) {
    selectMode(state, cp1252("T/° *60"));
    press("(3)");
    EXPECT_EQ("3", state.currentToken.text);
    press("+1=");
    EXPECT_EQ(4, state.currentToken.result);

    startNewCalculation(state);
    press("(181/2)");
    EXPECT_EQ(90.5,
              parseNumber(state.numberFormat(), state.currentToken.text, 10, state.errorCode));
    state.inputState = InputState::Keyboard;
    EXPECT_EQ(90.5,
              parseNumber(state.numberFormat(), state.currentToken.text, 10, state.errorCode));
}

TEST_F(EngineTest, PositionsBeyondTheTextAreClamped) {
    // A "] " that lost its blank puts the operand start past the end of the text.
    ExpressionRecord text;
    text += "12]";
    appendOperatorText(state, lookup(state, 'V'), text, false);
    EXPECT_EQ(cp1252("12]V²{}"), text.text());

    // A mark left beyond a shortened text goes to its end.
    press("2+3");
    state.expressionMark = 100;
    press("x");
    EXPECT_EQ(cp1252("2 + 3´ x "), state.expressionText.text());
}

}  // namespace
}  // namespace abaquin
