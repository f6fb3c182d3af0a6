/*
 * Checks the calculator's arithmetic at two levels. A table of cases calls each operator's compute
 * function directly with its operands and a rate, without an engine state. The fixture tests go
 * through applyOperator instead, which reads the operands from the current token and leaves its
 * outcome in the accumulator, the error code and the token. Trigonometry is tested this second way
 * because its results depend on the display mode and angle unit selected in the state. Expected
 * values are compared exactly, so a change in the order of roundings can fail a test.
 */
#include "numbers/arithmetic.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/unit_table.h"
#include "numbers/operators.h"
#include "ops/mode_selector.h"
#include "ops/operator_entry.h"
#include "ops/selectors.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

// Serves both as an operand and as an expected value; it compares unequal even to itself, which is
// why expectValue treats it apart.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// GoogleTest builds a new fixture object for each test, so modes, units and error codes set in one
// test do not reach the next.
class ArithmeticTest : public ::testing::Test {
  protected:
    // Places the operands where applyOperator looks for them, then runs it; the outcome is read
    // from state afterwards. One-operand functions leave b at 0. The error code is not cleared
    // here, so a test can set one beforehand and see whether it survives.
    void apply(OperatorCode code, double a, double b = 0) {
        state.calculation.currentToken.left = a;
        state.calculation.currentToken.right = b;
        applyOperator(state, code);
    }

    // Must be declared before state: members are initialised in declaration order, and state is
    // constructed from this object.
    NullDisplay display;
    EngineState state{display};
};

// Compares without tolerance, except that an expected NaN accepts any NaN.
void expectValue(double expected, double actual) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        // Exact equality tells 229.99999999999997 from 230, which a tolerance would blur. Zero and
        // negative zero still count as equal.
        EXPECT_EQ(expected, actual);
    }
}

struct Case {
    const char* name;
    OperatorCode code;
    double a;
    double b;
    // Checked on failures too: a division by zero must yield 0, an overflowing product infinity,
    // and the logarithm of zero minus infinity.
    double value;
    // An error code does not imply a useless value: 24! carries PrecisionNotice along with its
    // rounded result, while 23! carries none.
    ErrorCode error;
    double secondary = NoSecondaryResult;  // only integer division writes it
    // A percentage, not a fraction: 100 invested for 10 periods gives 100 x 1.0825^10, about
    // 220.94. The payment row uses 12, which works out at 1% per period: 1000 over 12 periods
    // costs about 88.85 each.
    double taxRate = 8.25;
};

// Values are the exact doubles the operations must produce, each step rounded in the given order.
const Case Cases[] = {
    {"sum", '+', 2, 3, 5, ErrorCode::None},
    {"infinite sum is not reported", '+', 1e308, 1e308, Inf, ErrorCode::None},
    {"difference", '-', 5, 7, -2, ErrorCode::None},
    {"product", 'x', 3, 4, 12, ErrorCode::None},
    {"typed star multiplies", '*', 3, 4, 12, ErrorCode::None},
    {"product overflows", 'x', 1e308, 10, Inf, ErrorCode::Overflow},
    {"quotient", '/', 7, 2, 3.5, ErrorCode::None},
    {"division by zero", '/', 1, 0, 0, ErrorCode::DivisionByZero},
    {"quotient overflows", '/', 1e308, 1e-10, Inf, ErrorCode::Overflow},
    {"percent of", '%', 200, 15, 30, ErrorCode::None},
    {"less percent", '&', 200, 15, 170, ErrorCode::None},
    // 15 x 0.01 + 1 rounds to 1.1499999999999999, so the product lands one step below 230.
    {"plus percent", '|', 200, 15, 229.99999999999997, ErrorCode::None},
    {"plus tax ignores B", 'T', 100, 99, 108.25, ErrorCode::None},
    {"power", '^', 2, 0.5, 1.4142135623730951, ErrorCode::None},
    {"negative base, integer exponent", '^', -2, 3, -8, ErrorCode::None},
    {"negative base, fractional exponent", '^', -2, 0.5, NaN, ErrorCode::NegativeOperand},
    {"square", '@', 3, 0, 9, ErrorCode::None},
    {"square overflows", '@', 1e200, 0, Inf, ErrorCode::Overflow},
    {"square root", 'V', 9, 0, 3, ErrorCode::None},
    {"square root of zero refused", 'V', 0, 0, 0, ErrorCode::SqrtOfNegative},
    {"square root of negative", 'V', -4, 0, 0, ErrorCode::SqrtOfNegative},
    {"cube root", 'W', 27, 0, 3, ErrorCode::None},
    {"cube root of negative", 'W', -8, 0, NaN, ErrorCode::NegativeOperand},
    {"exp", 'X', 1, 0, 2.718281828459045, ErrorCode::None},
    {"exp overflows", 'X', 710, 0, Inf, ErrorCode::Overflow},
    {"reciprocal", 'I', 4, 0, 0.25, ErrorCode::None},
    {"reciprocal of negative", 'I', -4, 0, -0.25, ErrorCode::None},
    {"reciprocal of zero", 'I', 0, 0, 0, ErrorCode::DivisionByZero},
    {"ln of e", 'l', 2.718281828459045, 0, 1, ErrorCode::None},
    {"ln of zero", 'l', 0, 0, -Inf, ErrorCode::Overflow},
    {"ln of negative", 'l', -1, 0, NaN, ErrorCode::LogOfNegative},
    {"log of 1000", 'L', 1000, 0, 3, ErrorCode::None},
    {"log of zero", 'L', 0, 0, -Inf, ErrorCode::Overflow},
    {"log of negative", 'L', -1, 0, NaN, ErrorCode::LogOfNegative},
    {"factorial", '!', 5, 0, 120, ErrorCode::None},
    {"factorial of fraction uses integer part", '!', 4.9, 0, 24, ErrorCode::None},
    {"factorial of negative", '!', -3, 0, 1, ErrorCode::None},
    {"factorial of zero", '!', 0, 0, 1, ErrorCode::None},
    {"factorial 23 without notice", '!', 23, 0, 2.585201673888498e+22, ErrorCode::None},
    {"factorial 24 with notice", '!', 24, 0, 6.204484017332394e+23, ErrorCode::PrecisionNotice},
    {"factorial 200 is a notice, not overflow", '!', 200, 0, Inf, ErrorCode::PrecisionNotice},
    {"factorial of huge value stops at infinity", '!', 1e300, 0, Inf, ErrorCode::PrecisionNotice},
    {"investment", 'i', 100, 10, 220.94239135461012, ErrorCode::None},
    {"investment overflows", 'i', 100, 1e6, Inf, ErrorCode::Overflow},
    {"annuity", 'a', 100, 10, 1465.96838005588, ErrorCode::None},
    {"annuity at zero rate", 'a', 100, 10, 0, ErrorCode::None, NoSecondaryResult, 0},
    {"payment", 'p', 1000, 12, 88.84878867834166, ErrorCode::None, NoSecondaryResult, 12},
    {"payment at zero rate", 'p', 1000, 12, 0, ErrorCode::None, NoSecondaryResult, 0},
    {"payment over zero periods", 'p', 1000, 0, 0, ErrorCode::None},
    {"integer division", 'd', 17, 5, 3, ErrorCode::None, 2},
    {"remainder has the sign of A", 'd', -17, 5, -3, ErrorCode::None, -2},
    {"integer division truncates operands", 'd', 7.9, 2.5, 3, ErrorCode::None, 1},
    {"integer division by zero", 'd', 5, 0, 0, ErrorCode::DivisionByZero},
    {"integer division by a fraction", 'd', 5, 0.5, 0, ErrorCode::DivisionByZero},
    {"lowest int by -1", 'd', -2147483648.0, -1, 2147483648.0, ErrorCode::None, 0},
    {"largest int, fraction dropped", 'd', 2147483647.9, 2, 1073741823, ErrorCode::None, 1},
    {"lowest int, fraction dropped", 'd', -2147483648.5, 2, -1073741824, ErrorCode::None, 0},
    {"dividend beyond 32 bits", 'd', 2147483648.0, 1, 0, ErrorCode::Overflow},
    {"dividend below 32 bits", 'd', -2147483649.0, 1, 0, ErrorCode::Overflow},
    {"divisor beyond 32 bits", 'd', 5, 1e10, 0, ErrorCode::Overflow},
    {"NaN dividend", 'd', NaN, 2, 0, ErrorCode::Overflow},
    {"infinite divisor", 'd', 5, Inf, 0, ErrorCode::Overflow},
};

// Each row's computation on its own, as a pure function of its operands and the rate.
TEST(OperatorRows, ComputeEachOperator) {
    for (const Case& c : Cases) {
        // Adds the row's name to a failure message; since the EXPECT checks do not stop the test,
        // the remaining rows still run.
        SCOPED_TRACE(c.name);
        // The rate is the one part that varies by row. No row here is a trigonometric function, so
        // the angle unit just completes the context.
        const OperatorContext context{c.taxRate, NumberFormat{}, &findUnit("deg"), 0};
        const Computed computed = lookupOperator(c.code).compute(context, c.a, c.b);
        expectValue(c.value, computed.value);
        EXPECT_EQ(c.error, computed.error);
        EXPECT_EQ(c.secondary, computed.remainder.value_or(NoSecondaryResult));
    }
}

// The token must keep the operands and operator beside the result: 17, 5 and 'd' next to the
// quotient 3.
TEST_F(ArithmeticTest, RecordsOperandsAndResultInTheToken) {
    apply('d', 17, 5);
    const Token& token = state.calculation.currentToken;
    EXPECT_EQ(17, token.savedLeft);
    EXPECT_EQ(5, token.savedRight);
    EXPECT_EQ('d', token.lastOp);
    EXPECT_EQ(3, token.result);

    // An error keeps the stored value in the Token as well.
    apply('l', 0);
    // The logarithm of zero is classed as an overflow, yet its minus infinity is stored rather
    // than dropped.
    EXPECT_EQ(-Inf, state.calculation.currentToken.result);
    EXPECT_EQ('l', state.calculation.currentToken.lastOp);
}

// Code 0 stands for no operator: the left operand 42 becomes the result and the right operand 7 is
// ignored.
TEST_F(ArithmeticTest, NoOperatorCopiesTheOperandAndKeepsThePendingVerdict) {
    // Set beforehand so that a reset to None would show; with no operator there is no new verdict
    // to replace it.
    state.errorCode = ErrorCode::PrecisionNotice;
    apply(0, 42, 7);
    EXPECT_EQ(42, state.accumulator);
    EXPECT_EQ(ErrorCode::PrecisionNotice, state.errorCode);
    EXPECT_EQ(42, state.calculation.currentToken.result);
    EXPECT_EQ(0, state.calculation.currentToken.lastOp);
}

// An unknown code computes nothing, so the token's result is taken from the untouched accumulator,
// while the operands and the code are still recorded.
TEST_F(ArithmeticTest, UnknownCodeIsInvalidAndLeavesTheAccumulator) {
    for (OperatorCode code : {'=', 'q', '('}) {
        SCOPED_TRACE(code);
        // Set again for each code, and different from both operands, so that copying either one
        // into the accumulator would be noticed.
        state.accumulator = 99;
        apply(code, 1, 2);
        EXPECT_EQ(99, state.accumulator);
        EXPECT_EQ(ErrorCode::InvalidOperator, state.errorCode);
        EXPECT_EQ(code, state.calculation.currentToken.lastOp);
        EXPECT_EQ(99, state.calculation.currentToken.result);
        EXPECT_EQ(1, state.calculation.currentToken.savedLeft);
        EXPECT_EQ(2, state.calculation.currentToken.savedRight);
    }
}

// NaN is reported as a negative operand, matching the rows for a negative base with a fractional
// exponent and for the cube root of -8. The logarithm of a negative number is also NaN but has its
// own code, LogOfNegative.
TEST_F(ArithmeticTest, ClassifiesNaNAndInfinities) {
    EXPECT_EQ(ErrorCode::NegativeOperand, classifyResult(NaN));
    EXPECT_EQ(ErrorCode::NegativeOperand,
              classifyResult(std::numeric_limits<double>::signaling_NaN()));
    EXPECT_EQ(ErrorCode::Overflow, classifyResult(Inf));
    EXPECT_EQ(ErrorCode::Overflow, classifyResult(-Inf));
    EXPECT_EQ(ErrorCode::None, classifyResult(0));
    // The smallest subnormal and the largest finite magnitude mark the limits: neither extreme may
    // be taken for an error.
    EXPECT_EQ(ErrorCode::None, classifyResult(std::numeric_limits<double>::denorm_min()));
    EXPECT_EQ(ErrorCode::None, classifyResult(-std::numeric_limits<double>::max()));
}

// One row of the trigonometry table; there is no second operand, since these functions take one.
struct AngleCase {
    const char* name;
    const char* unit;  // as the angle-unit selector lists it
    OperatorCode code;
    double a;
    // Shows the effect of the short factor: the cosine of 90 degrees is about 2.27e-07 because the
    // converted angle falls short of a quarter turn by that much. The way back errs upwards, so
    // the arc cosine of 0 gives 90.0000129943923.
    double value;
    // Refused rows expect 0 with SinCosRange, and the limits 1 and -1 are refused as well as
    // values beyond them.
    ErrorCode error;
};

// The angle reaches the function through its 15-digit display text and the unit's short factor;
// an inverse function's result comes back through the same text, rounded to 15 digits.
const AngleCase AngleCases[] = {
    {"cos of a right angle", "DEG", 'c', 90, 2.2679489670180013e-07, ErrorCode::None},
    {"sin of 30 degrees", "DEG", 's', 30, 0.49999993452995123, ErrorCode::None},
    {"cos of a right angle in grads", "GRA", 'c', 100, 3.2679489653813835e-07, ErrorCode::None},
    {"acs of 0", "DEG", ArcCosCode, 0, 90.0000129943923, ErrorCode::None},
    {"asn of one half", "DEG", ArcSinCode, 0.5, 30.0000043314641, ErrorCode::None},
    {"atn of 1", "DEG", ArcTanCode, 1, 45.0000064971961, ErrorCode::None},
    {"acs of 0 in grads", "GRA", ArcCosCode, 0, 100.000020804414, ErrorCode::None},
    {"acs of 0 in radians", "RAD", ArcCosCode, 0, 1.5707963267949, ErrorCode::None},
    {"acs of 1 refused", "DEG", ArcCosCode, 1, 0, ErrorCode::SinCosRange},
    {"acs of -1 refused", "DEG", ArcCosCode, -1, 0, ErrorCode::SinCosRange},
    {"asn of 1 refused", "DEG", ArcSinCode, 1, 0, ErrorCode::SinCosRange},
    {"asn of -2 refused", "DEG", ArcSinCode, -2, 0, ErrorCode::SinCosRange},
    {"asn of NaN refused", "DEG", ArcSinCode, NaN, 0, ErrorCode::SinCosRange},
};

TEST_F(ArithmeticTest, TrigonometryGoesThroughTheDisplayedAngle) {
    // Needed before the rows run: the two decimals of NORMAL mode would round the displayed angle
    // and change the results.
    selectMode(state, "SCIENCE");
    for (const AngleCase& c : AngleCases) {
        SCOPED_TRACE(c.name);
        // Goes through the selector's own handler, so the unit's listed name is exercised along
        // with the conversion.
        onAngleSelected(state, c.unit);
        state.errorCode = ErrorCode::Overflow;  // must be replaced by the verdict
        apply(c.code, c.a);
        EXPECT_EQ(c.value, state.accumulator);
        EXPECT_EQ(c.error, state.errorCode);
    }
}

TEST_F(ArithmeticTest, TangentOfNinetyDegreesIsLargeButFinite) {
    selectMode(state, "SCIENCE");
    apply('t', 90);
    EXPECT_GT(state.accumulator, 1e6);
    EXPECT_TRUE(std::isfinite(state.accumulator));
    EXPECT_EQ(ErrorCode::None, state.errorCode);
}

// Starts from the default mode and decimals of a new state; a change to either default would
// affect the first check.
TEST_F(ArithmeticTest, AnglesFollowTheDisplayRounding) {
    // In NORMAL mode with two decimals 0.004 degrees is shown, and so taken, as 0.00.
    apply('s', 0.004);
    EXPECT_EQ(0, state.accumulator);
    selectMode(state, "SCIENCE");
    apply('s', 0.004);
    // The same operand now keeps its digits, so the sine is about 0.00007 instead of 0.
    EXPECT_GT(state.accumulator, 0);
}

}  // namespace
}  // namespace abaquin
