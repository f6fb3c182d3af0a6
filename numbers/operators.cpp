#include "numbers/operators.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/unit_table.h"
#include "numbers/arithmetic.h"

namespace abaquin {
namespace {

// Percentages are multiplied by 0.01 rather than divided by 100: the two can differ in the last
// bit, and users compare with paper.
constexpr double PercentFactor = 0.01;

// The steps below are chained by the financial operators, and each step's verdict overwrites the
// one before, so the last step's verdict is the one that stands.
Computed unclassified(double value) {
    return {value, ErrorCode::None};
}

Computed classified(double value) {
    return {value, classifyResult(value)};
}

Computed multiply(double a, double b) {
    return classified(a * b);
}

Computed divide(double a, double b) {
    if (b == 0) return {0, ErrorCode::DivisionByZero};
    return classified(a / b);
}

Computed power(double a, double b) {
    return classified(std::pow(a, b));
}

Computed logarithm(double a, double value) {
    if (a < 0) return {value, ErrorCode::LogOfNegative};
    return classified(value);
}

// Whether x, truncated toward zero, is a 32-bit signed integer; NaN and infinities are not.
bool fitsInt32(double x) {
    if (!std::isfinite(x)) return false;
    const double whole = std::trunc(x);
    return whole >= -2147483648.0 && whole <= 2147483647.0;
}

// The fraction a percentage stands for.
double percent(double rate) {
    return rate * PercentFactor;
}

// --- The computations of the rows ---------------------------------------------------------

// '=' is finished by the entry operations before anything is applied; asked to compute, it
// refuses like a code it does not know and leaves the accumulator as it was.
Computed refuse(const OperatorContext& context, double, double) {
    return {context.accumulator, ErrorCode::InvalidOperator};
}

Computed add(const OperatorContext&, double a, double b) {
    return unclassified(a + b);
}

Computed subtract(const OperatorContext&, double a, double b) {
    return unclassified(a - b);
}

Computed times(const OperatorContext&, double a, double b) {
    return multiply(a, b);
}

Computed quotient(const OperatorContext&, double a, double b) {
    return divide(a, b);
}

Computed raise(const OperatorContext&, double a, double b) {
    return power(a, b);
}

Computed percentOf(const OperatorContext&, double a, double b) {
    return unclassified((a * b) * PercentFactor);
}

Computed lessPercent(const OperatorContext&, double a, double b) {
    return unclassified(a - ((a * b) * PercentFactor));
}

Computed plusPercent(const OperatorContext&, double a, double b) {
    return unclassified((percent(b) + 1.0) * a);
}

Computed plusTax(const OperatorContext& context, double a, double) {
    return unclassified((percent(context.rate) + 1.0) * a);
}

Computed squareRoot(const OperatorContext&, double a, double) {
    // The root of 0 is refused along with the negative ones.
    if (a > 0) return classified(std::sqrt(a));
    return {0, ErrorCode::SqrtOfNegative};
}

// The cube root is a power of one third, the double nearest to it: a negative radicand is then
// refused as any negative base of a fractional power is.
constexpr double CubeRootExponent = 0.3333333333333333;

Computed cubeRoot(const OperatorContext&, double a, double) {
    return power(a, CubeRootExponent);
}

Computed exponential(const OperatorContext&, double a, double) {
    return classified(std::exp(a));
}

Computed cosine(const OperatorContext& context, double a, double) {
    return unclassified(std::cos(toRadians(context.format, *context.angleUnit, a)));
}

Computed sine(const OperatorContext& context, double a, double) {
    return unclassified(std::sin(toRadians(context.format, *context.angleUnit, a)));
}

Computed tangent(const OperatorContext& context, double a, double) {
    return classified(std::tan(toRadians(context.format, *context.angleUnit, a)));
}

// Both bounds are refused as well, though acos and asin would accept them.
Computed arcWithinUnit(const OperatorContext& context, double a, double (*inverse)(double)) {
    if (a > -1.0 && a < 1.0)
        return {fromRadians(context.format, *context.angleUnit, inverse(a)), ErrorCode::None};
    return {fromRadians(context.format, *context.angleUnit, 0), ErrorCode::SinCosRange};
}

Computed arcCosine(const OperatorContext& context, double a, double) {
    return arcWithinUnit(context, a, [](double x) { return std::acos(x); });
}

Computed arcSine(const OperatorContext& context, double a, double) {
    return arcWithinUnit(context, a, [](double x) { return std::asin(x); });
}

Computed arcTangent(const OperatorContext& context, double a, double) {
    return unclassified(fromRadians(context.format, *context.angleUnit, std::atan(a)));
}

Computed naturalLog(const OperatorContext&, double a, double) {
    return logarithm(a, std::log(a));
}

Computed decimalLog(const OperatorContext&, double a, double) {
    return logarithm(a, std::log10(a));
}

Computed reciprocal(const OperatorContext&, double a, double) {
    return divide(1.0, a);
}

Computed square(const OperatorContext&, double a, double) {
    return multiply(a, a);
}

// One unit in the last place below 1/1200; payment tables have always been computed with it.
constexpr double MonthlyFactor = 0.0008333333333333333;

Computed payment(const OperatorContext& context, double a, double b) {
    const Computed rate = multiply(context.rate, MonthlyFactor);
    const Computed growth = power(rate.value + 1.0, b);
    const Computed interest = multiply(growth.value, rate.value);
    const Computed share = divide(interest.value, growth.value - 1.0);
    return multiply(a, share.value);
}

Computed annuity(const OperatorContext& context, double a, double b) {
    const Computed rate = multiply(context.rate, PercentFactor);
    const Computed growth = power(rate.value + 1.0, b);
    const Computed share = divide(growth.value - 1.0, rate.value);
    return multiply(a, share.value);
}

Computed investment(const OperatorContext& context, double a, double b) {
    const Computed rate = multiply(context.rate, PercentFactor);
    const Computed growth = power(rate.value + 1.0, b);
    return multiply(a, growth.value);
}

// The quotient is the value; the remainder is shown beside it as the secondary result.
Computed integerDivision(const OperatorContext&, double a, double b) {
    if (b == 0) return {0, ErrorCode::DivisionByZero};
    // Operands beyond the 32-bit range have no integer quotient we could show faithfully.
    if (!fitsInt32(a) || !fitsInt32(b)) return {0, ErrorCode::Overflow};
    const auto dividend = static_cast<std::int64_t>(a);
    const auto divisor = static_cast<std::int64_t>(b);
    if (divisor == 0) return {0, ErrorCode::DivisionByZero};
    // 64 bits, so that -2147483648 div -1 has room for its quotient 2147483648.
    const std::int64_t whole = dividend / divisor;
    return {static_cast<double>(whole), ErrorCode::None,
            static_cast<double>(dividend - whole * divisor)};
}

// 23! is the largest factorial the 16 shown digits can still hold.
constexpr double LargestExactFactorial = 23.0;
constexpr double Infinity = std::numeric_limits<double>::infinity();

Computed factorial(const OperatorContext&, double a, double) {
    // No comparison holds for a NaN, so the loop would not run and call it 1.
    if (std::isnan(a)) return classified(a);
    double f = 1.0;
    // k stays small: f is infinite from 171! on, which ends the loop long before k could overflow.
    for (int k = 2; static_cast<double>(k) <= a && f != Infinity; ++k)
        f *= k;
    Computed result = classified(f);
    if (a > LargestExactFactorial) result.error = ErrorCode::PrecisionNotice;
    return result;
}

using K = OperatorKind;

// '*' is what a keyboard has for 'x'; '!' has its key only and is never typed.
constexpr std::array<OperatorEntry, 29> Rows{{
    {'=', " = ", K::Infix, true, 0, refuse, "", "\xE9gale"},
    {'+', " + ", K::Infix, true, 1, add, "", "plus"},
    {'-', " - ", K::Infix, true, 1, subtract, "", "moins"},
    {'/', " / ", K::Infix, true, 2, quotient, "", "divis\xE9 par"},
    {'*', " x ", K::Infix, true, 2, times, "", "multipli\xE9 par"},
    {'x', " x ", K::Infix, true, 2, times, "", "multipli\xE9 par"},
    {'^', "^", K::Infix, true, 3, raise, "", "puissance"},
    {'%', " % ", K::Infix, true, 2, percentOf, "", "pourcentage de"},
    {'&', " -% ", K::Infix, true, 2, lessPercent, "", "moins le pourcentage"},
    {'|', " +% ", K::Infix, true, 2, plusPercent, "", "plus le pourcentage"},
    {'T', " +%T ", K::Prefix, true, 0, plusTax, "", "plus la taxe"},
    {'V', "V\xB2", K::Prefix, true, 0, squareRoot, "sqrt",
     "racine carr\xE9"
     "e"},
    {'W', "V\xB3", K::Prefix, true, 0, cubeRoot, "cbrt", "racine cubique"},
    {'X', "exp", K::Function, true, 0, exponential, "exp", "exponentielle"},
    {'c', "cos", K::Function, true, 0, cosine, "cos", "cosinus"},
    {'s', "sin", K::Function, true, 0, sine, "sin", "sinus"},
    {'t', "tan", K::Function, true, 0, tangent, "tan", "tangente"},
    {ArcCosCode, "acos", K::Function, true, 0, arcCosine, "acos", "arc cosinus"},
    {ArcSinCode, "asin", K::Function, true, 0, arcSine, "asin", "arc sinus"},
    {ArcTanCode, "atan", K::Function, true, 0, arcTangent, "atan", "arc tangente"},
    {'l', "ln", K::Function, true, 0, naturalLog, "ln", "logarithme naturel"},
    {'L', "log", K::Function, true, 0, decimalLog, "log",
     "logarithme d\xE9"
     "cimal"},
    {'I', "1/", K::Prefix, true, 0, reciprocal, "inv", "inverse"},
    {'@', "\xB2", K::Postfix, true, 0, square, "sq", "carr\xE9"},
    {'p', " Pmt ", K::Infix, true, 5, payment, "", "paiement (Pmt)"},
    {'a', " Ann. ", K::Infix, true, 5, annuity, "", "annuit\xE9 (Ann.)"},
    {'i', " Inv. ", K::Infix, true, 5, investment, "", "investissement (Inv.)"},
    {'d', " div ", K::Infix, true, 2, integerDivision, "", "division enti\xE8re"},
    {'!', "!", K::Postfix, false, 0, factorial, "fact", "factorielle"},
}};

// Each byte's row, or -1: typed lines ask for every character they hold. A later row overwrites
// an earlier one with the same code, so the last listed wins.
constexpr auto RowOfByte = [] {
    std::array<signed char, 256> rowOf{};
    rowOf.fill(-1);
    for (std::size_t at = 0; at < Rows.size(); ++at)
        rowOf[static_cast<unsigned char>(Rows[at].code)] = static_cast<signed char>(at);
    return rowOf;
}();

const OperatorEntry* findRow(OperatorCode code) {
    const int at = RowOfByte[static_cast<unsigned char>(code)];
    return at < 0 ? nullptr : &Rows[static_cast<std::size_t>(at)];
}

std::string codesOf(bool (*wanted)(const OperatorEntry&)) {
    std::string codes;
    for (const OperatorEntry& row : Rows) {
        if (wanted(row)) codes += row.code;
    }
    return codes;
}

}  // namespace

std::span<const OperatorEntry> operatorRows() {
    return Rows;
}

const OperatorEntry& lookupOperator(OperatorCode code) {
    const OperatorEntry* row = findRow(code);
    return row != nullptr ? *row : Rows.front();
}

bool isOperatorCode(OperatorCode code) {
    return findRow(code) != nullptr;
}

std::string operatorCodesOfRows() {
    return codesOf([](const OperatorEntry&) { return true; });
}

std::string nonFunctionCodesOfRows() {
    return codesOf([](const OperatorEntry& row) { return !row.function(); });
}

}  // namespace abaquin
