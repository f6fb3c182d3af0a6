#include "numbers/arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/unit_table.h"
#include "numbers/formatting.h"
#include "numbers/unit_values.h"

namespace abaquin {
namespace {

// Percentages are multiplied by 0.01 rather than divided by 100: the two can differ in the last
// bit, and users compare with paper.
constexpr double PercentFactor = 0.01;
// One unit in the last place below 1/1200; payment tables have always been computed with it.
constexpr double MonthlyFactor = 0.0008333333333333333;
constexpr double CubeRootExponent = 0.3333333333333333;
// 23! is the largest factorial the 16 shown digits can still hold.
constexpr double LargestExactFactorial = 23.0;

constexpr double Infinity = std::numeric_limits<double>::infinity();

// One computed value and its verdict. The financial operators chain these steps, and each step
// overwrites the verdict of the one before, so the last step's verdict is the one that stands.
struct Step {
    double value;
    ErrorCode error;
};

Step unclassified(double value) {
    return {value, ErrorCode::None};
}

Step classified(double value) {
    return {value, classifyResult(value)};
}

Step multiply(double a, double b) {
    return classified(a * b);
}

Step divide(double a, double b) {
    if (b == 0) return {0, ErrorCode::DivisionByZero};
    return classified(a / b);
}

Step power(double a, double b) {
    return classified(std::pow(a, b));
}

Step squareRoot(double a) {
    // The root of 0 is refused along with the negative ones.
    if (a > 0) return classified(std::sqrt(a));
    return {0, ErrorCode::SqrtOfNegative};
}

Step logarithm(double a, double value) {
    if (a < 0) return {value, ErrorCode::LogOfNegative};
    return classified(value);
}

Step factorial(double a) {
    // No comparison holds for a NaN, so the loop would not run and call it 1.
    if (std::isnan(a)) return classified(a);
    double f = 1.0;
    // k stays small: f is infinite from 171! on, which ends the loop long before k could overflow.
    for (int k = 2; static_cast<double>(k) <= a && f != Infinity; ++k)
        f *= k;
    Step step = classified(f);
    if (a > LargestExactFactorial) step.error = ErrorCode::PrecisionNotice;
    return step;
}

Step payment(double a, double b, double taxRate) {
    Step rate = multiply(taxRate, MonthlyFactor);
    Step growth = power(rate.value + 1.0, b);
    Step interest = multiply(growth.value, rate.value);
    Step quotient = divide(interest.value, growth.value - 1.0);
    return multiply(a, quotient.value);
}

Step annuity(double a, double b, double taxRate) {
    Step rate = multiply(taxRate, PercentFactor);
    Step growth = power(rate.value + 1.0, b);
    Step quotient = divide(growth.value - 1.0, rate.value);
    return multiply(a, quotient.value);
}

Step investment(double a, double b, double taxRate) {
    Step rate = multiply(taxRate, PercentFactor);
    Step growth = power(rate.value + 1.0, b);
    return multiply(a, growth.value);
}

// Whether x, truncated toward zero, is a 32-bit signed integer; NaN and infinities are not.
bool fitsInt32(double x) {
    if (!std::isfinite(x)) return false;
    const double whole = std::trunc(x);
    return whole >= -2147483648.0 && whole <= 2147483647.0;
}

void integerDivision(EngineState& state, double a, double b) {
    if (b == 0) {
        state.accumulator = 0;
        state.errorCode = ErrorCode::DivisionByZero;
        return;
    }
    // Operands beyond the 32-bit range have no integer quotient we could show faithfully.
    if (!fitsInt32(a) || !fitsInt32(b)) {
        state.accumulator = 0;
        state.errorCode = ErrorCode::Overflow;
        return;
    }
    const auto dividend = static_cast<std::int64_t>(a);
    const auto divisor = static_cast<std::int64_t>(b);
    if (divisor == 0) {
        state.accumulator = 0;
        state.errorCode = ErrorCode::DivisionByZero;
        return;
    }
    // 64 bits, so that -2147483648 div -1 has room for its quotient 2147483648.
    const std::int64_t quotient = dividend / divisor;
    const std::int64_t remainder = dividend - quotient * divisor;
    state.accumulator = static_cast<double>(quotient);
    state.errorCode = ErrorCode::None;
    state.secondaryResult = static_cast<double>(remainder);
}

}  // namespace

ErrorCode classifyResult(double value) {
    if (std::isnan(value)) return ErrorCode::NegativeOperand;
    if (std::isinf(value)) return ErrorCode::Overflow;
    return ErrorCode::None;
}

// The angle goes through its display text so that the function sees the angle as it is shown.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle) {
    // Only a base row can fail to read, and no angle row is one.
    ErrorCode unused = ErrorCode::None;
    return toBaseUnit(format, angleUnit, formatNumber(format, angle), unused);
}

double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians) {
    // A NaN (the arc tangent of one) has no digits to round; its display text would read as 0.
    if (std::isnan(radians)) return radians;
    return readDecimal(fromBaseUnit(format, angleUnit, radians));
}

void applyOperator(EngineState& state, OperatorCode code) {
    Token& token = state.currentToken;
    token.savedLeft = token.left;
    token.savedRight = token.right;
    const double a = token.left;
    const double b = token.right;

    auto store = [&state](Step step) {
        state.accumulator = step.value;
        state.errorCode = step.error;
    };

    switch (code) {
        case 0:
            // No operator: the operand becomes the value, and a pending verdict stays pending.
            state.accumulator = a;
            break;
        case '+':
            store(unclassified(a + b));
            break;
        case '-':
            store(unclassified(a - b));
            break;
        case 'x':
        case '*':
            store(multiply(a, b));
            break;
        case '/':
            store(divide(a, b));
            break;
        case '%':
            store(unclassified((a * b) * PercentFactor));
            break;
        case '&':
            store(unclassified(a - ((a * b) * PercentFactor)));
            break;
        case '|':
            store(unclassified(((b * PercentFactor) + 1.0) * a));
            break;
        case 'T':
            store(unclassified(((state.taxRate * PercentFactor) + 1.0) * a));
            break;
        case '^':
            store(power(a, b));
            break;
        case '@':
            store(multiply(a, a));
            break;
        case 'V':
            store(squareRoot(a));
            break;
        case 'W':
            store(power(a, CubeRootExponent));
            break;
        case 'X':
            store(classified(std::exp(a)));
            break;
        case '!':
            store(factorial(a));
            break;
        case 'I':
            store(divide(1.0, a));
            break;
        case 'c':
            store(unclassified(std::cos(toRadians(state.numberFormat(), *state.angleUnit, a))));
            break;
        case 's':
            store(unclassified(std::sin(toRadians(state.numberFormat(), *state.angleUnit, a))));
            break;
        case 't':
            store(classified(std::tan(toRadians(state.numberFormat(), *state.angleUnit, a))));
            break;
        case ArcCosCode:
        case ArcSinCode: {
            // Both bounds are refused as well, though acos and asin would accept them.
            double radians = 0;
            state.errorCode = ErrorCode::SinCosRange;
            if (a > -1.0 && a < 1.0) {
                radians = code == ArcCosCode ? std::acos(a) : std::asin(a);
                state.errorCode = ErrorCode::None;
            }
            state.accumulator = fromRadians(state.numberFormat(), *state.angleUnit, radians);
            break;
        }
        case ArcTanCode: {
            const double value = fromRadians(state.numberFormat(), *state.angleUnit, std::atan(a));
            store(unclassified(value));
            break;
        }
        case 'l':
            store(logarithm(a, std::log(a)));
            break;
        case 'L':
            store(logarithm(a, std::log10(a)));
            break;
        case 'p':
            store(payment(a, b, state.taxRate));
            break;
        case 'a':
            store(annuity(a, b, state.taxRate));
            break;
        case 'i':
            store(investment(a, b, state.taxRate));
            break;
        case 'd':
            integerDivision(state, a, b);
            break;
        default:
            state.errorCode = ErrorCode::InvalidOperator;
            break;
    }

    token.lastOp = code;
    token.result = state.accumulator;
}

}  // namespace abaquin
