// Hostile input: values at the edges of doubles through every operator, typed settings the
// calculator cannot work with, operands of thousands of digits, lines too deep or too long for a
// naive evaluation, and characters Windows-1252 cannot write. Each is answered by a value, a
// status message or a refusal, never by a crash, a hang or a state that cannot go on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "core/messages.h"
#include "numbers/arithmetic.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "numbers/parsing.h"
#include "ops/keyboard_mode.h"
#include "ops/mode_selector.h"
#include "ops/operator_entry.h"
#include "tests/null_display.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// These four constants feed the case tables below, so changing one changes many expected values at
// once. Comparing anything with NaN by == is false, which is why the tests ask std::isnan wherever
// NaN is expected.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Max = std::numeric_limits<double>::max();
// The smallest positive double, 2^-1074. Half of it is a tie between 0 and itself that rounds to
// 0, and its reciprocal is beyond the largest double, so one operand reaches both underflow and
// overflow.
constexpr double Tiny = std::numeric_limits<double>::denorm_min();
// One more than the largest 32-bit signed integer, 2147483647, while its negative is the smallest
// one. That is why 'd' refuses 2^31 as a left operand but accepts -2^31.
constexpr double TwoTo31 = 2147483648.0;
// From here on neighbouring doubles are 2 apart, so odd whole numbers can no longer be held and
// products have to round.
constexpr double TwoTo53 = 9007199254740992.0;

// The window's texts are Windows-1252 bytes, where 'é' is the single byte 0xE9. The word is
// converted once here so that it can be compared with them directly.
const std::string Undefined = cp1252("indéfini");

// --- Every operator on the edges of doubles ------------------------------------------------

struct OperatorCase {
    const char* name;
    // Upper and lower case are different operators: 'T' is the tax and 't' the tangent, 'L' is log
    // and 'l' is ln, 'I' is the reciprocal and 'i' the investment. Multiplication is reached by
    // both 'x' and '*'.
    char code;
    double left;
    // Rows for operators that work on one operand, such as '!' or 'V', put 0 here.
    double right;
    double expected;  // NaN when the result must be a NaN
    // Checked apart from the value, because the two are independent: inf - inf and inf / inf both
    // give NaN, yet the first expects None and the second NegativeOperand.
    ErrorCode error;
};

// Values come from IEEE rules: overflow rounds to infinity, inf - inf and inf x 0 are NaN,
// pow(x, 0) is 1 even for a NaN, and so on.
const OperatorCase OperatorCases[] = {
    {"sum of infinities of both signs is NaN, unclassified", '+', Inf, -Inf, NaN, ErrorCode::None},
    {"overflowing difference is unclassified", '-', Max, -Max, Inf, ErrorCode::None},
    {"-0 plus -0", '+', -0.0, -0.0, -0.0, ErrorCode::None},
    {"overflowing product", 'x', Max, 2, Inf, ErrorCode::Overflow},
    {"infinity times 0", 'x', Inf, 0, NaN, ErrorCode::NegativeOperand},
    {"subnormal halved rounds to 0", 'x', Tiny, 0.5, 0, ErrorCode::None},
    {"product past 2^53 rounds", '*', TwoTo53 + 2, 1.5, 13510798882111492.0, ErrorCode::None},
    {"division by -0", '/', 1, -0.0, 0, ErrorCode::DivisionByZero},
    {"infinity by infinity", '/', Inf, Inf, NaN, ErrorCode::NegativeOperand},
    {"1 by the smallest subnormal overflows", '/', 1, Tiny, Inf, ErrorCode::Overflow},
    {"NaN divided", '/', NaN, 2, NaN, ErrorCode::NegativeOperand},
    {"percent of infinity by 0 is NaN, unclassified", '%', Inf, 0, NaN, ErrorCode::None},
    {"less -100 percent of the largest double", '&', Max, -100, Inf, ErrorCode::None},
    {"plus percent of NaN", '|', NaN, 5, NaN, ErrorCode::None},
    {"tax on infinity", 'T', Inf, 0, Inf, ErrorCode::None},
    {"power overflows", '^', 2, 1024, Inf, ErrorCode::Overflow},
    {"NaN to the power 0 is 1", '^', NaN, 0, 1, ErrorCode::None},
    {"1 to the power NaN is 1", '^', 1, NaN, 1, ErrorCode::None},
    {"0 to a negative power is a pole", '^', 0, -1, Inf, ErrorCode::Overflow},
    {"-0 to the power -1", '^', -0.0, -1, -Inf, ErrorCode::Overflow},
    {"-2^31 to the power 2", '^', -TwoTo31, 2, 4611686018427387904.0, ErrorCode::None},
    {"square of the largest double", '@', Max, 0, Inf, ErrorCode::Overflow},
    {"square of the smallest subnormal", '@', Tiny, 0, 0, ErrorCode::None},
    {"square root of -0 is refused", 'V', -0.0, 0, 0, ErrorCode::SqrtOfNegative},
    {"square root of NaN is refused", 'V', NaN, 0, 0, ErrorCode::SqrtOfNegative},
    {"square root of infinity", 'V', Inf, 0, Inf, ErrorCode::Overflow},
    {"square root of 2^53", 'V', TwoTo53, 0, 94906265.62425156, ErrorCode::None},
    {"cube root of -infinity", 'W', -Inf, 0, Inf, ErrorCode::Overflow},
    {"exp overflows", 'X', 710, 0, Inf, ErrorCode::Overflow},
    {"exp of -infinity", 'X', -Inf, 0, 0, ErrorCode::None},
    {"exp of NaN", 'X', NaN, 0, NaN, ErrorCode::NegativeOperand},
    {"factorial of infinity stops and notices", '!', Inf, 0, Inf, ErrorCode::PrecisionNotice},
    {"factorial of 2^31", '!', TwoTo31, 0, Inf, ErrorCode::PrecisionNotice},
    {"factorial of -infinity", '!', -Inf, 0, 1, ErrorCode::None},
    {"factorial of -0", '!', -0.0, 0, 1, ErrorCode::None},
    {"factorial of NaN is no number", '!', NaN, 0, NaN, ErrorCode::NegativeOperand},
    {"reciprocal of -0", 'I', -0.0, 0, 0, ErrorCode::DivisionByZero},
    {"reciprocal of the smallest subnormal", 'I', Tiny, 0, Inf, ErrorCode::Overflow},
    {"reciprocal of -infinity", 'I', -Inf, 0, -0.0, ErrorCode::None},
    {"ln of -0 is a pole", 'l', -0.0, 0, -Inf, ErrorCode::Overflow},
    {"ln of -infinity", 'l', -Inf, 0, NaN, ErrorCode::LogOfNegative},
    {"ln of infinity", 'l', Inf, 0, Inf, ErrorCode::Overflow},
    {"log of NaN", 'L', NaN, 0, NaN, ErrorCode::NegativeOperand},
    {"log of the smallest subnormal", 'L', Tiny, 0, std::log10(Tiny), ErrorCode::None},
    {"cos of infinity is NaN, unclassified", 'c', Inf, 0, NaN, ErrorCode::None},
    {"sin of NaN", 's', NaN, 0, NaN, ErrorCode::None},
    {"tan of -infinity", 't', -Inf, 0, NaN, ErrorCode::NegativeOperand},
    {"acs of -0", ArcCosCode, -0.0, 0, 90.0000129943923, ErrorCode::None},
    {"asn of NaN is out of range", ArcSinCode, NaN, 0, 0, ErrorCode::SinCosRange},
    {"atn of NaN stays NaN", ArcTanCode, NaN, 0, NaN, ErrorCode::None},
    {"atn of infinity", ArcTanCode, Inf, 0, 90.0000129943923, ErrorCode::None},
    {"div by -0", 'd', 5, -0.0, 0, ErrorCode::DivisionByZero},
    {"div of 2^31 is beyond 32 bits", 'd', TwoTo31, 1, 0, ErrorCode::Overflow},
    {"div of -2^31 by -1", 'd', -TwoTo31, -1, TwoTo31, ErrorCode::None},
    {"div of 2^53", 'd', TwoTo53, 3, 0, ErrorCode::Overflow},
    {"div of infinity", 'd', Inf, 2, 0, ErrorCode::Overflow},
    {"div by NaN", 'd', 7, NaN, 0, ErrorCode::Overflow},
    {"div by the smallest subnormal truncates to 0", 'd', 7, Tiny, 0, ErrorCode::DivisionByZero},
    {"payment over infinitely many months", 'p', 1000, Inf, NaN, ErrorCode::NegativeOperand},
    {"annuity over infinitely many periods", 'a', 100, Inf, Inf, ErrorCode::Overflow},
    {"investment back infinitely many periods", 'i', 100, -Inf, 0, ErrorCode::None},
};

// Drives the engine directly, with a display that stands in for the window. The rows run one after
// another on the single state of the test.
class OperatorEdgeTest : public testing::Test {
  protected:
    OperatorEdgeTest() {
        setUpEngine(state);
        // The trigonometric rows read their angle back from the scientific form.
        selectMode(state, "SCIENCE");
    }
    // Has to be declared before state, which is constructed from it: members are initialised in
    // the order of their declaration.
    NullDisplay display;
    EngineState state{display};
};

TEST_F(OperatorEdgeTest, EveryOperatorOnTheEdgesOfDoubles) {
    for (const OperatorCase& c : OperatorCases) {
        // A new token for each row keeps operands and leftovers of the row before out of this one.
        // The accumulator and errorCode are not reset here, so an operator that failed to set them
        // would show the values of the previous row and fail the test.
        state.calculation.currentToken = Token{};
        state.calculation.currentToken.left = c.left;
        state.calculation.currentToken.right = c.right;
        // Takes its operands from currentToken, and leaves the value in the accumulator and the
        // classification in errorCode.
        applyOperator(state, c.code);
        const double value = state.accumulator;
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.name << ": " << value;
        } else {
            // The comparison is exact, with no tolerance, so the rounding has to match too. For
            // example (2^53 + 2) x 1.5 is 13510798882111491, which no double holds; the tie
            // between ...490 and ...492 goes to the even significand, giving 13510798882111492.
            EXPECT_EQ(value, c.expected) << c.name;
            // 0.0 and -0.0 compare equal, so only the sign bit tells them apart. The reciprocal of
            // -infinity must be -0.0, while a refused division by -0 must leave +0.
            EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.name;
        }
        // This check also runs for the NaN rows, so a NaN with the wrong classification is caught.
        EXPECT_EQ(state.errorCode, c.error) << c.name;
    }
}

// --- Writing and reading the edges ---------------------------------------------------------

struct FormCase {
    const char* name;
    Mode mode;
    int base;
    double value;
    // In the forms for other bases and in the sexagesimal one, a blank takes the place of the
    // minus sign: \" infini\" but \"-infini\". The fixed and scientific forms write no blank.
    std::string text;
};

TEST_F(OperatorEdgeTest, EdgesAreWrittenReadablyInEveryFormAndReadBack) {
    // The long texts follow from the binary values. The largest double is 53 one bits shifted left
    // by 971 = 4 x 242 + 3 places, so in base 16 it is thirteen F, an 8 for the three leftover
    // places, then 242 zeros. In base 2, -2^31 is a 1 followed by 31 zeros.
    const FormCase cases[] = {
        {"infinity, fixed", Mode::Normal, 10, Inf, "infini"},
        {"NaN, scientific", Mode::Science, 10, NaN, Undefined},
        {"-infinity, sexagesimal", Mode::Sexagesimal, 10, -Inf, "-infini"},
        {"NaN, sexagesimal keeps the blank", Mode::Sexagesimal, 10, NaN, " " + Undefined},
        {"infinity, base 16", Mode::Normal, 16, Inf, " infini"},
        {"-infinity, base 2", Mode::Normal, 2, -Inf, "-infini"},
        {"-0 is not written negative", Mode::Normal, 10, -0.0, "0.00"},
        {"2^53 with grouping", Mode::Finance, 10, TwoTo53, "9,007,199,254,740,992.00"},
        {"smallest subnormal", Mode::Science, 10, Tiny, "4.94065645841247e-324"},
        {"largest double in base 16", Mode::Normal, 16, Max,
         " FFFFFFFFFFFFF8" + std::string(242, '0')},
        {"-2^31 in base 2", Mode::Normal, 2, -TwoTo31, "-1" + std::string(31, '0')},
    };
    for (const FormCase& c : cases) {
        // The 2 is the number of decimals. It shows in \"0.00\" and in the grouped 2^53, whereas
        // the scientific row is written with 15 significant digits and the rows in other bases
        // with no decimals.
        const NumberFormat format{c.base, 2, notationOf(c.mode)};
        EXPECT_EQ(formatNumber(format, c.value), c.text) << c.name;
        // What the display writes is what a recalled memory or a group's value reads back.
        if (!std::isfinite(c.value)) {
            // Starts with an error on purpose: the check for None below then proves that
            // parseNumber clears it. Starting from None, a parser that never touched it would pass
            // too.
            ErrorCode error = ErrorCode::DivisionByZero;
            const double read = parseNumber(format, c.text, c.base, error);
            // For the infinities == also checks the sign, since inf and -inf are unequal. NaN
            // needs its own test.
            EXPECT_TRUE(std::isnan(c.value) ? std::isnan(read) : read == c.value) << c.name;
            EXPECT_EQ(error, ErrorCode::None) << c.name;
        }
    }
    // Only the words themselves: anything around them is a text that reads as 0.
    const NumberFormat normal;
    ErrorCode error = ErrorCode::None;
    // A reader that accepted the word as a prefix would return infinity here. The next line covers
    // the opposite case, a shortened word.
    EXPECT_EQ(parseNumber(normal, "infini5", 10, error), 0);
    EXPECT_EQ(parseNumber(normal, "inf", 10, error), 0);
    // A minus sign is accepted before this word as it is before \"infini\", although a NaN has no
    // meaningful sign.
    EXPECT_TRUE(std::isnan(parseNumber(normal, "-" + Undefined, 10, error)));
}

// --- Through the window: edge values reached by earlier results ----------------------------

class WindowTest : public testing::Test {
  protected:
    HeadlessWindow& window() { return calculator.window(); }
    EngineState& state() { return calculator.state(); }
    // Returns a reference, so take a copy when a text has to be compared before and after an
    // event.
    const std::string& text(int control) { return window().field(control).text; }

    // The window's actions return an empty optional when they were carried out. A failed ASSERT
    // leaves only this helper, not the test that called it, so later failures in the same test may
    // merely follow from the first. The line is evaluated only if it contains its own '='.
    void typeLine(const std::string& line) {
        ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
        ASSERT_EQ(window().type(line), std::nullopt);
    }
    // A line pasted into the expression field and evaluated with Enter.
    void pasteAndEnter(const std::string& line) {
        // The expression field must have the focus first, because the paste and the key go to
        // whichever control holds it.
        ASSERT_EQ(window().focus(ExpressionField), std::nullopt);
        ASSERT_EQ(window().paste(line), std::nullopt);
        ASSERT_EQ(window().pressKey(Key::Enter), std::nullopt);
    }
    void click(int control) { ASSERT_EQ(window().click(control), std::nullopt); }

    // The framework builds a new fixture for each test, so no memory, setting or beep passes from
    // one test to the next.
    HeadlessCalculator calculator;
};

TEST_F(WindowTest, InfinityAndNaNTravelThroughMemoryConversionAndLaterKeys) {
    ASSERT_EQ(window().select(ModeSelector, "SCIENCE"), std::nullopt);
    // The sum, 2e308, is beyond the largest double, about 1.8e308, and becomes infinity. Addition
    // does not classify this as an error, hence the word in the result field and no beep.
    typeLine("1e308+1e308=");
    EXPECT_EQ(text(ResultField), "infini");
    EXPECT_EQ(calculator.takeBeeps(), 0);

    click(MemoryAddKey);  // M+
    EXPECT_EQ(text(MemoryField), "infini");
    // The register is checked as well as the field, because both could show the same word while
    // the stored number was something else.
    EXPECT_EQ(state().memory, Inf);

    click(ConvertLeftToRightKey);  // kg -> lb, from the result as shown
    EXPECT_EQ(text(StatusLine), "Conversion-> infini kg = infini lbs");

    // Result minus the recalled memory: inf - inf, a NaN that '-' does not classify.
    click(MinusKey);
    click(MemoryRecallKey);
    // The recalled value enters the token as text and has to be read back into a number. If
    // \"infini\" read as 0, the subtraction below would give infinity instead of NaN.
    EXPECT_EQ(state().calculation.currentToken.text, "infini");
    click(EqualsKey);
    EXPECT_TRUE(std::isnan(state().calculation.currentToken.result));
    EXPECT_EQ(text(ResultField), Undefined);

    // The factorial of that NaN is no number either, reported as such.
    click(FactorialKey);
    click(EqualsKey);
    EXPECT_EQ(text(StatusLine), message(MessageId::NegativeFirstOperand));
    // A classified error shows \"0.\" rather than the word for NaN, in contrast to the
    // unclassified subtraction above. The memory still holds its infinity afterwards.
    EXPECT_EQ(text(ResultField), "0.");
    EXPECT_EQ(state().memory, Inf);
}

TEST_F(WindowTest, AGroupThatOverflowsHandsOnItsInfinityNotZero) {
    ASSERT_EQ(window().select(ModeSelector, "SCIENCE"), std::nullopt);
    typeLine("(1e308+1e308)+1=");
    EXPECT_EQ(text(ResultField), "infini");
    typeLine("(1e308+1e308)x1=");
    EXPECT_EQ(text(StatusLine), message(MessageId::Overflow));
}

// --- Typed settings ------------------------------------------------------------------------

struct SettingCase {
    const char* name;
    int selector;
    std::string pasted;
    // A refusal quotes the typed number without its 'b' or '%', so 'b' alone gives two quotes with
    // nothing between. An accepted rate or number of decimals is echoed as typed.
    std::string status;
    // This and the two fields below are the settings after the paste. Refused rows expect the
    // starting values 10, 2 and 8.25; an accepted row may change more than its own setting, as
    // base 16 also takes the decimals to 0.
    int base;
    int decimals;
    // In percent. A text too large for a double is refused, but one too small, such as 1e-999, is
    // accepted as 0.
    double rate;
};

// Two outcomes are mixed here: values outside the range are refused and leave the settings alone,
// while letters given for decimals or a rate are accepted as 0. The base is stricter, and refuses
// letters.
TEST_F(WindowTest, TypedSettingsOutsideTheirRangeAreRefused) {
    const std::string badBase = message(MessageId::InvalidBase);
    const std::string badDecimals = message(MessageId::InvalidDecimals);
    const std::string badRate = message(MessageId::InvalidRate);
    const SettingCase cases[] = {
        {"base 0", BaseSelector, "0b", "'0'" + badBase, 10, 2, 8.25},
        {"base 1", BaseSelector, "1b", "'1'" + badBase, 10, 2, 8.25},
        {"base 17", BaseSelector, "17b", "'17'" + badBase, 10, 2, 8.25},
        {"base -5", BaseSelector, "-5b", "'-5'" + badBase, 10, 2, 8.25},
        {"'b' alone", BaseSelector, "b", "''" + badBase, 10, 2, 8.25},
        {"base without digits", BaseSelector, "douzeb", "'douze'" + badBase, 10, 2, 8.25},
        {"base 16 with blanks", BaseSelector, " 16b", message(MessageId::BaseSet) + " 16", 16, 0,
         8.25},
        {"decimals -1", DecimalsSelector, "-1", "'-1'" + badDecimals, 10, 2, 8.25},
        {"decimals 10", DecimalsSelector, "10", "'10'" + badDecimals, 10, 2, 8.25},
        {"decimals 99", DecimalsSelector, "99", "'99'" + badDecimals, 10, 2, 8.25},
        {"decimals in letters read as 0", DecimalsSelector, "deux",
         message(MessageId::DecimalsSet) + "deux", 10, 0, 8.25},
        {"rate with an exponent", RateSelector, "1e3%", message(MessageId::RateSet) + "1e3%", 10, 2,
         1000},
        {"rate beyond the largest double", RateSelector, "1e999%", "'1e999'" + badRate, 10, 2,
         8.25},
        {"negative rate beyond it", RateSelector, "-1e999%", "'-1e999'" + badRate, 10, 2, 8.25},
        {"rate below the smallest subnormal reads as 0", RateSelector, "1e-999%",
         message(MessageId::RateSet) + "1e-999%", 10, 2, 0},
        {"rate in letters reads as 0", RateSelector, "abc%", message(MessageId::RateSet) + "abc%",
         10, 2, 0},
    };
    for (const SettingCase& c : cases) {
        // Each row needs its own calculator, since accepted rows change the settings that the next
        // row expects at their starting values.
        HeadlessCalculator fresh;
        HeadlessWindow& freshWindow = fresh.window();
        // Tabbing in selects the selector's text, so the paste replaces it whole.
        ASSERT_EQ(freshWindow.focus(c.selector), std::nullopt) << c.name;
        // The paste alone applies the setting; no Enter or change of focus follows.
        ASSERT_EQ(freshWindow.paste(cp1252(c.pasted)), std::nullopt) << c.name;
        EXPECT_EQ(freshWindow.field(StatusLine).text, c.status) << c.name;
        EXPECT_EQ(fresh.state().settings.base, c.base) << c.name;
        EXPECT_EQ(fresh.state().settings.decimals, c.decimals) << c.name;
        EXPECT_EQ(fresh.state().settings.taxRate, c.rate) << c.name;
    }
}

// --- Operands of thousands of digits -------------------------------------------------------

struct LongOperandCase {
    const char* name;
    const char* base;
    std::string digits;
    std::string result;
    // The keyboard mode message means that the line was evaluated without complaint.
    std::string status;
};

// Whether an operand fits depends on its value, not its length. In base 16 a 1 with 255 zeros is
// 2^1020 and fits below 2^1024, while 3000 F do not. Bases other than 10 report the overflow and
// show 0; base 10 reads the digits as infinity without an error.
TEST_F(WindowTest, OperandsOfThousandsOfDigitsInEveryBase) {
    const std::string typing = message(MessageId::KeyboardMode);
    const LongOperandCase cases[] = {
        {"2^1000 in base 2", "2", std::string("1").append(1000, '0'),
         std::string(" 1").append(1000, '0'), typing},
        {"5000 ones in base 2", "2", std::string(5000, '1'), " 0", message(MessageId::Overflow)},
        {"4000 sevens in base 8", "8", std::string(4000, '7'), " 0", message(MessageId::Overflow)},
        {"3000 B in base 12", "12", std::string(3000, 'B'), " 0", message(MessageId::Overflow)},
        {"2^1020 in base 16", "16", std::string("1").append(255, '0'),
         std::string(" 1").append(255, '0'), typing},
        {"3000 F in base 16", "16", std::string(3000, 'F'), " 0", message(MessageId::Overflow)},
        {"5000 nines in base 10 name an infinity", "10", std::string(5000, '9'), "infini", typing},
        {"5000 leading zeros", "10", std::string(5000, '0') + "42", "42.00", typing},
        {"5000 decimals", "10", std::string("0.").append(5000, '3'), "0.33", typing},
    };
    for (const LongOperandCase& c : cases) {
        HeadlessCalculator fresh;
        HeadlessWindow& freshWindow = fresh.window();
        // The base is chosen before the paste, so that the digits are read in it.
        ASSERT_EQ(freshWindow.select(BaseSelector, c.base), std::nullopt) << c.name;
        ASSERT_EQ(freshWindow.focus(ExpressionField), std::nullopt) << c.name;
        // The '=' inside the pasted text starts the evaluation, so no Enter is needed.
        ASSERT_EQ(freshWindow.paste(c.digits + "="), std::nullopt) << c.name;
        EXPECT_EQ(freshWindow.field(ResultField).text, c.result) << c.name;
        EXPECT_EQ(freshWindow.field(StatusLine).text, c.status) << c.name;
    }
}

// --- Deep and long lines -------------------------------------------------------------------

TEST_F(WindowTest, AHundredThousandNestedParenthesesAreEvaluated) {
    // Deep enough to exhaust the call stack of an evaluator that recursed once per group, yet the
    // line of about 200,000 characters stays well under the length limit of 1048576.
    constexpr std::size_t Depth = 100000;
    pasteAndEnter(std::string(Depth, '(') + "1" + std::string(Depth, ')'));
    EXPECT_EQ(text(ResultField), "1.00");
    EXPECT_EQ(text(StatusLine), message(MessageId::KeyboardMode));
    EXPECT_TRUE(state().calculation.parenStack.empty());

    // Nothing closes these groups, so the line ends in an error with all of them open. The empty
    // stack checked below shows that they are dropped and cannot leak into the next line.
    pasteAndEnter(std::string(Depth, '(') + "2");
    EXPECT_EQ(text(StatusLine), "'('" + message(MessageId::OpenParenthesis));
    EXPECT_TRUE(state().calculation.parenStack.empty());

    // The opposite imbalance: the surplus closings are reported, but the value read before them
    // stays in the result field.
    pasteAndEnter(std::string("3").append(Depth, ')'));
    EXPECT_EQ(text(StatusLine), message(MessageId::MissingOpenParenthesis));
    EXPECT_EQ(text(ResultField), "3.00");
}

TEST_F(WindowTest, ALineLongerThanTheLimitIsRefusedAndChangesNothing) {
    typeLine("2x3=");
    // A copy of the engine's record, to prove after the refusal that the line never reached the
    // calculation.
    const std::string record = state().calculation.expressionText.text();
    // Taking the beeps also resets their count, so the 1 expected below belongs to the refusal
    // alone.
    calculator.takeBeeps();

    // 4 x 2^20 = 4194304 characters, four times the limit that the message names.
    const std::string pasted(4 << 20, '7');  // four megabytes
    pasteAndEnter(pasted);
    EXPECT_EQ(text(StatusLine), message(MessageId::LineTooLong) + "1048576");
    EXPECT_EQ(calculator.takeBeeps(), 1);
    EXPECT_EQ(state().calculation.expressionText.text(), record);
    EXPECT_EQ(text(ResultField), "6.00");
    // The pasted text stays in the field for the user to shorten.
    EXPECT_TRUE(text(ExpressionField).ends_with(pasted));
}

TEST_F(WindowTest, ALineWithTooManyFunctionsIsRefusedAndChangesNothing) {
    // Each %T rewrites the running value's text, so a million of them would take hours.
    typeLine("2x3=");
    const std::string record = state().calculation.expressionText.text();
    calculator.takeBeeps();
    // One more than the limit, so this test and the next one pin the boundary from both sides:
    // 1001 are refused, 1000 are evaluated.
    pasteAndEnter("100" + std::string(MostWrappingOperators + 1, 'T'));
    EXPECT_EQ(text(StatusLine), message(MessageId::TooManyFunctions) + "1000");
    EXPECT_EQ(calculator.takeBeeps(), 1);
    EXPECT_EQ(state().calculation.expressionText.text(), record);
}

TEST_F(WindowTest, ALineWithAsManyFunctionsAsTheLimitIsEvaluated) {
    // 1.0825^1000 overflows no double.
    pasteAndEnter(std::string("1").append(MostWrappingOperators, 'T'));
    EXPECT_EQ(text(StatusLine), message(MessageId::KeyboardMode));
    // A thousand taxes of 8.25 percent on 1 give roughly 10^34. Only a value other than zero is
    // asked for, not its digits.
    EXPECT_NE(text(ResultField), "0.00");
}

TEST_F(WindowTest, ALineAtTheLimitIsStillEvaluated) {
    // Enter adds the '=' that makes the line exactly as long as the limit.
    pasteAndEnter(std::string(LongestEvaluatedLine - 2, '0') + "5");
    // The limit less 2 zeros, the 5 and the '=' make exactly the limit. As the zeros add nothing,
    // the 5.00 proves that the line was read to its end and not cut.
    EXPECT_EQ(text(ResultField), "5.00");
    EXPECT_EQ(text(StatusLine), message(MessageId::KeyboardMode));
}

// --- Characters Windows-1252 cannot write --------------------------------------------------

TEST(KeptFormTest, CharactersWindows1252CannotWriteTravelKept) {
    struct Case {
        const char* name;
        std::string utf8;
        // The kept form is the mark byte 0x81 followed by the character's UTF-8 bytes. Characters
        // that Windows-1252 has, such as 'é' as 0xE9 and '€' as 0x80, take their single byte
        // without a mark.
        std::string bytes;
        // Length in bytes of the kept form that ends the text, mark included, or 0 if there is
        // none. For \"1é日\" it is 1 + 3 = 4: the two writable characters before it do not count.
        std::size_t keptAtEnd;
    };
    const Case cases[] = {
        {"CJK", "日", "\x81\xE6\x97\xA5", 4},
        {"emoji", "😀", "\x81\xF0\x9F\x98\x80", 5},
        {"the mark's own code point", "\xC2\x81", "\x81\xC2\x81", 3},
        {"a character ending in the sign key's byte", "ĭ", "\x81\xC4\xAD", 3},
        {"mixed with writable text", "1é日", "1\xE9\x81\xE6\x97\xA5", 4},
        {"writable text only", "1é€", "1\xE9\x80", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.name;
        // The way back must restore the text exactly. This is why U+0081 itself travels marked:
        // its bare byte would look like the start of a kept form.
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.name;
        EXPECT_EQ(keptFormAtEnd(c.bytes), c.keptAtEnd) << c.name;
    }
    // Not UTF-8 at all: a stray continuation, a lone lead, an overlong form, a surrogate, a
    // code point beyond U+10FFFF, a sequence cut short.
    for (const std::string bad :
         {"\xBF", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x97"}) {
        EXPECT_EQ(utf8ToCp1252(bad), std::nullopt);
    }
    // A lone mark is the control character it always was, and ends no kept form.
    EXPECT_EQ(cp1252ToUtf8("\x81"
                           "A"),
              "\xC2\x81"
              "A");
    // The same three bytes as in the CJK row but without the mark, so they are three ordinary
    // characters and not one kept form.
    EXPECT_EQ(keptFormAtEnd("1+\xE6\x97\xA5"), 0u);
}

TEST_F(WindowTest, ATypedCharacterWindows1252CannotWriteIsRefusedAndNamed) {
    typeLine("12");
    const std::string kept = *utf8ToCp1252("日");
    ASSERT_EQ(window().type(kept), std::nullopt);
    // The message names the whole character. Handling the kept form byte by byte would name a
    // fragment and beep more than once.
    EXPECT_EQ(cp1252ToUtf8(text(StatusLine)), "'日': Caractère invalide.");
    EXPECT_EQ(calculator.takeBeeps(), 1);
    // The refused character still stands in the field, as a refused long line does.
    EXPECT_EQ(cp1252ToUtf8(text(ExpressionField)), "12日");

    // Pasted after a character that the sign key's byte ends, it is refused all the same.
    ASSERT_EQ(window().paste(*utf8ToCp1252("ĭ")), std::nullopt);
    EXPECT_EQ(cp1252ToUtf8(text(StatusLine)), "'ĭ': Caractère invalide.");
    // The last byte of 'ĭ' is 0xAD, the same as the sign key's. The kept form has to be recognised
    // before that byte is looked at alone, or the paste would act as a press of the sign key.
    EXPECT_EQ(state().calculation.currentToken.text, "");
}

}  // namespace
}  // namespace abaquin
