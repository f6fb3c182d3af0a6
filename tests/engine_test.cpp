// The engine's entry operations and output, where a direct look at the state shows more than an
// event script can: the operator table, the output operations with a secondary result, modes and
// bases the keypad cannot reach yet, and the guards against positions beyond the text.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "core/messages.h"
#include "numbers/operators.h"
#include "numbers/parsing.h"
#include "ops/mode_selector.h"
#include "ops/number_entry.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/parentheses.h"
#include "ops/rate_selector.h"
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
    // Nothing resets this count, so a test that expects 1 counts the beeps of its whole run,
    // including those of its preparing keys.
    int beeps = 0;
};

// GoogleTest builds a new fixture for each test, so no state passes from one test to the next. A
// loop inside a test does share one engine, which is why the loops start a new calculation between
// their cases.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { setUpEngine(state); }

    // Keys as the keypad sends them: digits and number characters, operators, parentheses.
    void press(const std::string& keys) {
        // The order of the checks decides where a key goes: parentheses first, then the characters
        // that currently belong to numbers, and the rest as operators. The number characters are
        // read from the settings for each key, so an earlier choice of base counts: with base 16
        // selected, 'F' is entered as a digit.
        for (const char key : keys) {
            if (key == '(') {
                openParenthesis(state);
            } else if (key == ')') {
                closeParenthesis(state);
            } else if (contains(state.settings.numberChars, key)) {
                enterDigit(state, key, true);
            } else {
                enterOperator(state, key, true);
            }
        }
    }

    // The display must be declared before the state, since members are built in declaration order
    // and the state is constructed with it. It is also destroyed after the state for the same
    // reason.
    RecordingDisplay display;
    EngineState state{display};
};

// The lookup has no failure value: a code without a row gets the '=' row, so a caller that must
// tell the two apart has to ask isOperatorCode first. Zero is tried because it is also what
// pendingOp holds when no operator is waiting.
TEST_F(EngineTest, LookupOfAnUnknownCodeGivesTheEqualsRow) {
    for (const OperatorCode code : {'\0', 'q'}) {
        const OperatorEntry& entry = lookupOperator(code);
        // The code is printed as a number in a failure, since '\0' would not show as a character.
        EXPECT_EQ('=', entry.code) << int{code};
        EXPECT_EQ(" = ", entry.display);
        EXPECT_TRUE(entry.infix());
        EXPECT_FALSE(isOperatorCode(code));
    }
}

// One operator row at work through the keypad: the keys of a calculation and what it ends in,
// the exact result or the status message of its error.
struct KeyCase {
    const char* name;
    OperatorCode row;  // the row the case puts to work
    Mode mode;
    const char* keys;
    // Compared bit for bit, so it holds what the engine's arithmetic gives and not the
    // mathematical value: cos of 90 degrees is 2.2679489670180013e-07 and not 0. It is not looked
    // at when the case expects an error.
    double result;
    std::optional<MessageId> error = std::nullopt;
};

// The tax and finance rows depend on the rate that setUpEngine leaves, 8.25 percent: 100 plus tax
// is 108.25, and 100 invested for 10 periods is 100 x 1.0825^10, about 220.94. A change of the
// starting rate therefore changes these results too.
const KeyCase KeyCases[] = {
    {"equals finishes a sum", '=', Mode::Normal, "2+3=", 5},
    {"sum", '+', Mode::Normal, "2+3=", 5},
    {"difference", '-', Mode::Normal, "5-7=", -2},
    {"quotient", '/', Mode::Normal, "7/2=", 3.5},
    {"division by zero", '/', Mode::Normal, "1/0=", 0, MessageId::DivisionByZero},
    {"typed star multiplies", '*', Mode::Normal, "3*4=", 12},
    {"product", 'x', Mode::Normal, "3x4=", 12},
    {"power", '^', Mode::Normal, "2^10=", 1024},
    {"percent of", '%', Mode::Normal, "200%15=", 30},
    {"less percent", '&', Mode::Normal, "200&15=", 170},
    // 15 x 0.01 + 1 rounds to 1.1499999999999999, so the product lands one step below 230.
    {"plus percent", '|', Mode::Normal, "200|15=", 229.99999999999997},
    {"plus tax at the starting rate", 'T', Mode::Normal, "100T=", 108.25},
    {"square root", 'V', Mode::Normal, "9V=", 3},
    {"square root of zero refused", 'V', Mode::Normal, "0V=", 0, MessageId::SqrtOfNegative},
    {"cube root", 'W', Mode::Normal, "27W=", 3},
    {"exp", 'X', Mode::Science, "1X=", 2.718281828459045},
    {"exp overflows", 'X', Mode::Science, "710X=", 0, MessageId::Overflow},
    {"cos of a right angle", 'c', Mode::Science, "90c=", 2.2679489670180013e-07},
    {"sin of 30 degrees", 's', Mode::Science, "30s=", 0.49999993452995123},
    {"tan of 0", 't', Mode::Science, "0t=", 0},
    {"acs of 0", ArcCosCode, Mode::Science, "0\xE0=", 90.0000129943923},
    {"asn of one half", ArcSinCode, Mode::Science, "0.5\xE2=", 30.0000043314641},
    {"asn of 2 refused", ArcSinCode, Mode::Science, "2\xE2=", 0, MessageId::SinCosRange},
    {"atn of 1", ArcTanCode, Mode::Science, "1\xE4=", 45.0000064971961},
    {"ln of 1", 'l', Mode::Science, "1l=", 0},
    {"ln of a negative result", 'l', Mode::Science, "0-1=l=", 0, MessageId::LogOfNegative},
    {"log of 1000", 'L', Mode::Science, "1000L=", 3},
    {"reciprocal", 'I', Mode::Normal, "4I=", 0.25},
    {"reciprocal of zero", 'I', Mode::Normal, "0I=", 0, MessageId::DivisionByZero},
    {"square", '@', Mode::Normal, "3@=", 9},
    {"payment over zero periods", 'p', Mode::Finance, "1000p0=", 0},
    {"annuity", 'a', Mode::Finance, "100a10=", 1465.96838005588},
    {"investment", 'i', Mode::Finance, "100i10=", 220.94239135461012},
    {"integer division", 'd', Mode::Normal, "17d5=", 3},
    {"factorial", '!', Mode::Normal, "5!=", 120},
    {"factorial beyond 23 is a notice", '!', Mode::Normal, "24!=", 0, MessageId::PrecisionNotice},
};

TEST_F(EngineTest, EveryOperatorComputesThroughItsKey) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.name);
        selectMode(state, std::string(modeText(c.mode)));
        startNewCalculation(state);
        // The cases share one display, so an old status is removed first. Otherwise the message of
        // the case before could satisfy the check of this one.
        display.status.clear();
        press(c.keys);
        if (c.error) {
            EXPECT_EQ(message(*c.error), display.status);
        } else {
            EXPECT_EQ(c.result, state.calculation.currentToken.result);
            // The status is checked on success too, because an error message there would mean that
            // the result was reached by a refused key.
            EXPECT_EQ(message(MessageId::ButtonsMode), display.status);
        }
    }
}

// A new operator row needs a case above that puts it to work.
TEST_F(EngineTest, EveryOperatorRowHasAKeyCase) {
    for (const OperatorEntry& row : operatorRows()) {
        // Coverage goes by the row field and not by the keys, so a case has to name the operator
        // it is meant to prove. "2+3=" appears twice for this reason, once for '=' and once for
        // '+'.
        const bool covered = std::any_of(std::begin(KeyCases), std::end(KeyCases),
                                         [&row](const KeyCase& c) { return c.row == row.code; });
        // The codes of the inverse functions are single bytes above 0x7F, which are not valid
        // UTF-8 by themselves, so they are converted before they go into a message.
        EXPECT_TRUE(covered) << "no case for " << cp1252ToUtf8(std::string(1, row.code));
    }
}

TEST_F(EngineTest, FunctionsAreRefusedOutsideScience) {
    for (const OperatorEntry& row : operatorRows()) {
        // Arithmetic and finance operators are left out, since this refusal concerns the rows that
        // are functions.
        if (!row.function()) continue;
        SCOPED_TRACE(cp1252ToUtf8(std::string(1, row.code)));
        selectMode(state, "NORMAL");
        startNewCalculation(state);
        press(std::string("1") + row.code);
        EXPECT_EQ(ErrorCode::None, state.errorCode);
        // Only the end is compared, because the message follows the display form of the refused
        // key, which differs from row to row.
        EXPECT_TRUE(display.status.ends_with(message(MessageId::ScienceOnly)));
        // A refusal leaves no operator waiting and keeps the operand "1", so the calculation can
        // go on with another key.
        EXPECT_EQ(0, state.calculation.currentToken.pendingOp);
        EXPECT_EQ("1", state.calculation.currentToken.text);
    }
}

TEST_F(EngineTest, IntegerDivisionShowsTheRemainderBesideTheQuotient) {
    // 17 is 3 x 5 + 2, so the quotient 3 is the result and the remainder 2 is shown behind the
    // semicolon.
    press("17d5=");
    EXPECT_EQ("3.00; 2.00", display.result);
}

TEST_F(EngineTest, TaxAndFinancialOperatorsFollowTheRate) {
    // 50 x 0.01 rounds to exactly one half, so the tax adds exactly half.
    selectRate(state, "50");
    press("100T=");
    EXPECT_EQ(150, state.calculation.currentToken.result);
    selectRate(state, "12");
    selectMode(state, "FINANCE");
    startNewCalculation(state);
    // The payment takes the rate as yearly and the periods as months: 12 percent gives 1 percent a
    // month, and 1000 x 0.01 / (1 - 1.01^-12) is about 88.85.
    press("1000p12=");
    EXPECT_EQ(88.84878867834166, state.calculation.currentToken.result);
}

TEST_F(EngineTest, ResultShowsTheSecondaryResultUntilANewCalculation) {
    state.calculation.secondaryResult = 2;
    showResult(state, 5);
    EXPECT_EQ("5.00; 2.00", display.result);

    startNewCalculation(state);
    EXPECT_EQ("0.00", display.result);
    EXPECT_EQ(NoSecondaryResult, state.calculation.secondaryResult);
}

TEST_F(EngineTest, RealErrorIgnoresItsMessageAndRestartsTheLine) {
    press("1+2");
    // The error code is planted by hand while the message passed below names another error. The
    // code wins: the status is that of the division by zero, without the key. The line is closed
    // with "] ", the operand and operator are dropped, and the code is cleared so that later keys
    // are not taken as failed.
    state.errorCode = ErrorCode::DivisionByZero;
    reportError(state, MessageId::InvalidExpression, '/');
    EXPECT_EQ(message(MessageId::DivisionByZero), display.status);
    EXPECT_EQ("1 + 2] ", state.calculation.expressionText.text());
    EXPECT_EQ("1 + 2] ", display.expression);
    EXPECT_EQ(ErrorCode::None, state.errorCode);
    EXPECT_EQ("", state.calculation.currentToken.text);
    EXPECT_EQ(0, state.calculation.currentToken.pendingOp);
    EXPECT_EQ(1, display.beeps);
}

TEST_F(EngineTest, RefusalWithoutErrorKeepsTheCalculation) {
    press("1+2");
    // With no error code set, the message passed is used, with the key in quotes before it. The
    // record, operand and waiting operator stay as they were, so the user can type on after the
    // beep.
    reportError(state, MessageId::InvalidCharacter, 'x');
    EXPECT_EQ("'x'" + message(MessageId::InvalidCharacter), display.status);
    EXPECT_EQ("1 + 2", state.calculation.expressionText.text());
    EXPECT_EQ("2", state.calculation.currentToken.text);
    EXPECT_EQ('+', state.calculation.currentToken.pendingOp);
    EXPECT_EQ(1, display.beeps);
}

// Showing the expression also completes the change from keyboard to keypad: KeyboardLeft lasts
// until the next showExpression and then becomes Buttons. The other two states must pass through
// unchanged, or showing text would switch the input by itself.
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
        state.calculation.expressionText.assign("1 + 2");
        showExpression(state);
        EXPECT_EQ(c.after, state.inputState) << static_cast<int>(c.before);
        EXPECT_EQ("1 + 2", display.expression);
    }
}

// A function is written as the key, an equals sign and its name around a blank, since no operand
// belongs to it here. The constant and the exponent letter have no such form and appear as a plain
// "e".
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
        // Unlike a division by zero, this error code does not end the line: the operand "7" and
        // the record survive the report.
        state.errorCode = ErrorCode::ScienceOnly;
        reportError(state, MessageId::ScienceOnly, c.key);
        EXPECT_EQ(c.status + message(MessageId::ScienceOnly), display.status) << c.name;
        EXPECT_EQ("7", state.calculation.currentToken.text) << c.name;
        // The display form is built on a scratch text, so the real expression and mark stay.
        EXPECT_EQ("7", state.calculation.expressionText.text()) << c.name;
        EXPECT_EQ(0, state.calculation.expressionMark) << c.name;
        // The cases share one engine and each expects exactly "7", so both the operand and the
        // record are emptied before the next one.
        startNewCalculation(state);
        state.calculation.expressionText.clear();
    }
}

// The position decides what SignKey means, though it arrives through enterDigit both times. Right
// after the exponent letter it belongs to the operand, so "1", the exponent key, the sign and "3"
// give the single number "1e-3".
TEST_F(EngineTest, ScienceModeTakesTheExponentAndItsSign) {
    selectMode(state, "SCIENCE");
    press("1");
    pressExponentKey(state);
    enterDigit(state, SignKey, true);
    press("3");
    EXPECT_EQ("1e-3", state.calculation.currentToken.text);
    EXPECT_EQ("1e-3", state.calculation.keyHistory);

    // Away from the exponent letter the sign key still subtracts.
    enterDigit(state, SignKey, true);
    EXPECT_EQ('-', state.calculation.currentToken.pendingOp);
    EXPECT_EQ("1e-3 - ", state.calculation.expressionText.text());
}

TEST_F(EngineTest, ScienceModeTakesTheConstantEAndFunctions) {
    selectMode(state, "SCIENCE");
    pressEConstantKey(state);
    EXPECT_EQ("e", state.calculation.currentToken.text);
    // The operand shows "e", but the history keeps the separate code ECode. That keeps the
    // constant distinct from the exponent letter, whose key is a plain 'e'.
    EXPECT_EQ(std::string(1, ECode), state.calculation.keyHistory);
    EXPECT_EQ(message(MessageId::ButtonsMode), display.status);

    press("l=");
    // The function wraps the operand already written, and the '>' behind the result marks it as
    // still open.
    EXPECT_EQ("ln{e} = 1.>", state.calculation.expressionText.text());
}

// A group that holds a function changes its parentheses to braces when it closes: the keys "(16V)"
// stand in the history as "{16V}", while the record shows only the braces of the function itself.
TEST_F(EngineTest, KeyboardEntryClosesAFunctionGroupWithoutDots) {
    state.inputState = InputState::Keyboard;
    press("2x(16V)");
    EXPECT_EQ(cp1252("2 x  V²{16}"), state.calculation.expressionText.text());
    EXPECT_EQ("2x{16V}", state.calculation.keyHistory);
    // Keyboard entry neither marks intermediate results nor shows the keypad status.
    EXPECT_EQ(message(MessageId::KeyboardMode), display.status);
}

// Closing a group overwrites the current level with the group's value, so both levels are copied
// first for undo. For "2x(3+4)" the inner copy holds 3, '+' and "4", the outer one holds 2, 'x'
// and no operand yet, and the current operand becomes "7.".
TEST_F(EngineTest, ClosingKeepsUndoCopiesOfBothLevels) {
    press("2x(3+4)");
    ASSERT_TRUE(state.calculation.undoInner.has_value());
    ASSERT_TRUE(state.calculation.undoOuter.has_value());
    EXPECT_EQ("4", state.calculation.undoInner->text);
    EXPECT_EQ('+', state.calculation.undoInner->pendingOp);
    EXPECT_EQ(3, state.calculation.undoInner->left);
    EXPECT_EQ('x', state.calculation.undoOuter->pendingOp);
    EXPECT_EQ(2, state.calculation.undoOuter->left);
    EXPECT_EQ("", state.calculation.undoOuter->text);
    EXPECT_EQ("7.", state.calculation.currentToken.text);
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
        // The limits show in neighbouring cases. Twelve integer digits still fit in positional
        // form, while 1000000000000 has thirteen and becomes "1.e+012". Values below a tenth, such
        // as 0.05, also take an exponent, and 1234567.891234567 keeps seven digits before the
        // point and five after it.
        EXPECT_EQ(c.text, state.calculation.currentToken.text) << c.inner;
        startNewCalculation(state);
    }
}

TEST_F(EngineTest, GroupValueReadsBackInBase16) {
    onBaseSelected(state, "16", false);
    press("(FF)");
    // The group's text has to be written in the base it will be read in. Were it "255", base 16
    // would read it as 2 x 256 + 5 x 16 + 5 = 597.
    EXPECT_EQ(255, parseNumber(state.numberFormat(), state.calculation.currentToken.text, 16,
                               state.errorCode));
    press("+1=");
    EXPECT_EQ(256, state.calculation.currentToken.result);
}

// A point separates the fields of a sexagesimal operand on the keypad, so the group's value must
// come back without one: 3 seconds stay 3 seconds, not 3 minutes.
TEST_F(EngineTest, GroupValueReadsBackInTheSexagesimalMode) {
    selectMode(state, cp1252("T/° *60"));
    press("(3)");
    EXPECT_EQ("3", state.calculation.currentToken.text);
    press("+1=");
    EXPECT_EQ(4, state.calculation.currentToken.result);

    startNewCalculation(state);
    press("(181/2)");
    EXPECT_EQ(90.5, parseNumber(state.numberFormat(), state.calculation.currentToken.text, 10,
                                state.errorCode));
    // The number format is asked for again after this change, because the input state affects how
    // an operand is read. The same text must give 90.5 both ways, so a fraction of a second
    // survives a switch between keypad and keyboard.
    state.inputState = InputState::Keyboard;
    EXPECT_EQ(90.5, parseNumber(state.numberFormat(), state.calculation.currentToken.text, 10,
                                state.errorCode));
}

TEST_F(EngineTest, PositionsBeyondTheTextAreClamped) {
    // A "] " that lost its blank puts the operand start past the end of the text.
    ExpressionRecord text;
    text += "12]";
    // The ']' is at index 2, so an operand start two bytes on is 4, while the text has only 3
    // bytes. Held at the end, the function is written around an empty operand.
    appendOperatorText(state, lookupOperator('V'), text, false);
    EXPECT_EQ(cp1252("12]V²{}"), text.text());

    // A mark left beyond a shortened text goes to its end.
    press("2+3");
    // The text "2 + 3" has 5 bytes, so the mark for the intermediate result has to land at 5,
    // directly before the new operator.
    state.calculation.expressionMark = 100;
    press("x");
    EXPECT_EQ(cp1252("2 + 3´ x "), state.calculation.expressionText.text());
}

}  // namespace
}  // namespace abaquin
