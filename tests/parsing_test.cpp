/*
 * Checks how texts become numbers: the decimal reading, the reading in another radix, the
 * sexagesimal forms, and the saturating integer reading. The tests set the notation, base and way
 * of entry in a shared format, then pass text through parseNumber, which returns the value and
 * reports through a separate error code. GoogleTest builds a new fixture for each test, so these
 * settings never carry over from one to the next. Several tests feed the output of the formatting
 * functions back in, so a change to either side must keep the two in step. Values are compared
 * exactly, without tolerance.
 */
#include "numbers/parsing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "numbers/formatting.h"

namespace abaquin {
namespace {

// What a decimal text beyond the range reads as, with no error set. The reading in another radix
// answers the same situation with 0 and Overflow.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The expected value is compared with ==, for which 0 and -0 are equal: a row such as "-" does not
// fix the sign of its zero.
struct Case {
    const char* name;
    std::string text;
    double expected;
};

class ParsingTest : public testing::Test {
  protected:
    NumberFormat format;
    ErrorCode error = ErrorCode::None;

    // The radix is passed apart from format.base, so a test that needs the two to agree has to set
    // both.
    double parse(const std::string& text, int radix) {
        return parseNumber(format, text, radix, error);
    }

    // Every reading also leaves the error at None, whatever was pending before.
    void expectAll(const std::vector<Case>& cases, int radix) {
        for (const Case& c : cases) {
            // An error is planted before each reading, since one that merely left the code
            // untouched would pass if it were None already.
            error = ErrorCode::DivisionByZero;
            EXPECT_EQ(parse(c.text, radix), c.expected) << c.name;
            EXPECT_EQ(error, ErrorCode::None) << c.name;
        }
    }
};

// Mantissa and exponent have to be weighed together: in the row with 400 zeros the 1 stands at the
// 401st decimal place, and 10^-401 times 10^401 is 1, although 10^-401 alone would vanish to 0.
TEST_F(ParsingTest, DecimalReadingTakesTheLeadingNumber) {
    expectAll(
        {
            {"empty", "", 0},
            {"grouped", "1,234.5", 1234.5},
            {"fixed form read back", "1,234.57", 1234.57},
            {"scientific integer with point", "30.", 30},
            {"scientific exponent form", "5.e-002", 0.05},
            {"fifteen digits with exponent", "1.23456789012346e+017", 1.23456789012346e17},
            {"blanks, sign, exponent, then junk", "  -12.5e1xyz", -125},
            {"plus sign", "+7", 7},
            {"no integer digits", ".5", 0.5},
            {"capital exponent letter", "2E3", 2000},
            {"'e' without digits is not an exponent", "5e", 5},
            {"'e+' without digits is not an exponent", "5e+", 5},
            {"second point stops the number", "1.2.3", 1.2},
            {"letters only", "abc", 0},
            {"sign only", "-", 0},
            {"point only", ".", 0},
            {"infinity is not a number text", "inf", 0},
            {"hexadecimal prefix is not read", "0x10", 0},
            {"exponent beyond the range", "1e999", Infinity},
            {"negative, beyond the range", "-1e999", -Infinity},
            {"below the smallest subnormal", "1e-999", 0},
            {"absurd exponent", "1e99999999999999999999999", Infinity},
            {"absurd negative exponent", "7e-99999999999999999999999", 0},
            {"four hundred digits", std::string(400, '9'), Infinity},
            {"leading zeros by the thousand", std::string(1000, '0') + "42", 42},
            {"tiny mantissa, large exponent", "0." + std::string(400, '0') + "1e401", 1},
            {"very long fraction", "0." + std::string(5000, '3'), 1.0 / 3.0},
        },
        10);
}

// In base 16 the letter e would otherwise be the digit 14, and in base 2 no digit at all; the
// constant wins in both.
TEST_F(ParsingTest, ConstantsComeBeforeEveryOtherRule) {
    for (const int base : {10, 16, 2}) {
        format.base = base;
        EXPECT_EQ(parse(std::string(1, PiCode), base), std::numbers::pi) << base;
        EXPECT_EQ(parse("e", base), std::numbers::e) << base;
    }
    // format.base is still 2 from the last pass of the loop; the radix handed to the reading is
    // 10.
    format.notation = notationOf(Mode::Sexagesimal);
    EXPECT_EQ(parse(std::string(1, PiCode), 10), std::numbers::pi);
    EXPECT_EQ(parse("e", 10), std::numbers::e);
    // The separator goes first, so a grouped constant is still the constant.
    EXPECT_EQ(parse("e,", 10), std::numbers::e);
}

// Each character takes a position, digit or not: "F.F" is 15 x 256 + 0 x 16 + 15 = 3855. The
// longest row weighs its 1 by 16^255 = 2^1020, the last power of 16 a double can hold.
TEST_F(ParsingTest, BaseReadingWeighsDigitsFromTheRight) {
    expectAll(
        {
            {"hexadecimal", "FF", 255},
            {"negative", "-1F", -31},
            {"leading blank of the base form", " FF", 255},
            {"base form of -255", "-FF", -255},
            {"empty", "", 0},
            {"point takes a position of value 0", "F.F", 3855},
            {"beyond 32 bits", "FFFFFFFFF", 68719476735.0},
            {"2^63 exactly", "8000000000000000", 9223372036854775808.0},
            {"256 digits, weights stay finite", "1" + std::string(255, '0'), std::ldexp(1.0, 1020)},
        },
        16);
    expectAll({{"binary", "1010", 10},
               {"1024 digits", "1" + std::string(1023, '0'), std::ldexp(1.0, 1023)}},
              2);
    // A counts 0 here but still holds its place, so the 1 before it weighs 8.
    expectAll({{"letters are not digits up to radix 10", "1A", 8}}, 8);
}

// The digits of the largest double fill all of its range: the blank or '-' in front stands where a
// weight would be infinite, and hundreds of rounded terms must not add up past it.
TEST_F(ParsingTest, BaseFormsOfTheLargestDoubleReadBack) {
    const double largest = std::numeric_limits<double>::max();
    for (int radix = 2; radix <= 16; ++radix) {
        // Radix 10 goes through the decimal reading, which has rules of its own.
        if (radix == 10) continue;
        for (const double value : {largest, -largest}) {
            // In radix 16 the value has 256 digits, so the character in front stands at weight
            // 16^256 = 2^1024, which is infinite. It must be taken as a blank or sign before any
            // weight is applied.
            EXPECT_EQ(parse(formatInBase(value, radix), radix), value) << radix;
            EXPECT_EQ(error, ErrorCode::None) << radix;
        }
    }
}

// An overflow gives 0, not infinity, so only the error code tells it from a true zero.
TEST_F(ParsingTest, BaseReadingTooLongForADoubleOverflows) {
    struct OverflowCase {
        const char* name;
        std::string text;
        int radix;
    };
    // The lengths lie just past the limit: the first digit of 257 in radix 16 weighs 2^1024, and
    // that of 287 in radix 12 weighs 12^286, about 2^1025. In the last row the top weight 16^255
    // is finite, but the sum comes to 16^256 - 1, which a double cannot reach.
    const OverflowCase cases[] = {
        {"257 digits in radix 16", "1" + std::string(256, '0'), 16},
        {"287 digits in radix 12", std::string(287, '1'), 12},
        {"343 digits in radix 8", std::string(343, '7'), 8},
        {"1025 digits in radix 2", std::string(1025, '1'), 2},
        {"huge text stops at the first infinite weight", std::string(1000000, 'F'), 16},
        {"finite weights but a total past the largest double", std::string(256, 'F'), 16},
    };
    for (const OverflowCase& c : cases) {
        EXPECT_EQ(parse(c.text, c.radix), 0) << c.name;
        EXPECT_EQ(error, ErrorCode::Overflow) << c.name;
    }
}

TEST_F(ParsingTest, SexagesimalPointFormWithKeypadEntry) {
    format.notation = notationOf(Mode::Sexagesimal);
    format.typedFields = false;
    expectAll(
        {
            {"hours, minutes, seconds", "1.30.15", 5415},
            {"minutes, seconds, not 1.3", "1.30", 90},
            {"single digit fields", "2.5", 125},
            {"negative", "-1.30.15", -5415},
            {"only the last three fields count", "1.2.3.4", 7384},
            {"no point is plain seconds", "90", 90},
            {"negative seconds", "-30", -30},
            {"empty", "", 0},
            {"empty fields read 0", "1..", 3600},
            {"a field too long saturates", "1." + std::string(40, '9'),
             60 + static_cast<double>(LLONG_MAX)},
        },
        10);
    // The radix has no say in this mode.
    EXPECT_EQ(parse("1.30", 16), 90);
}

// Here a letter closes each field, so in "2h15" the 15 belongs to none and is dropped. Fields are
// whole numbers, which makes "1.5h" one hour; a text without letters keeps its fraction.
TEST_F(ParsingTest, SexagesimalLetterFormWithTypedText) {
    format.notation = notationOf(Mode::Sexagesimal);
    format.typedFields = true;
    expectAll(
        {
            {"hours, minutes, seconds", "1h30m15s", 5415},
            {"minutes only", "90m", 5400},
            {"seconds only", "45s", 45},
            {"negative", "-1h30m15s", -5415},
            {"digits after the last letter are ignored", "2h15", 7200},
            {"a fraction in a field is dropped", "1.5h", 3600},
            {"no letter is plain seconds", "90", 90},
            {"no letter keeps the fraction", "12.5", 12.5},
            {"empty", "", 0},
        },
        10);
}

// The memory recall hands the sexagesimal display's own text back to the reading, whichever way
// the operand is being entered.
TEST_F(ParsingTest, SexagesimalDisplayFormReadsBackAsSeconds) {
    // The display text is built in Windows-1252, where the degree sign is one byte; the UTF-8 of
    // this source would give two.
    format.notation = notationOf(Mode::Sexagesimal);
    const std::string degrees = cp1252("h/° ");
    for (const bool typed : {false, true}) {
        format.typedFields = typed;
        expectAll(
            {
                {"hours, minutes, seconds", " 1" + degrees + "2mn 5s", 3725},
                {"negative", "-1" + degrees + "2mn 5s", -3725},
                {"seconds only", " 45s", 45},
                {"minutes and seconds", " 59mn 59s", 3599},
                {"a zero minute between hours and seconds", " 24" + degrees + "0mn 0s", 86400},
                {"fraction of a second", " 59.5s", 59.5},
                {"zero", " 0s", 0},
            },
            10);
        // The fractions are sums of powers of two, so a double holds them exactly and the round
        // trip can be compared with ==.
        for (const double seconds : {3725.0, -3725.0, 59.5, 3725.25, -0.125, 86400.0, 1e9}) {
            EXPECT_EQ(parse(formatNumber(format, seconds), 10), seconds) << seconds;
        }
    }
}

// Saturation is symmetric: a negative text stops at -LLONG_MAX, one above the smallest long long,
// so the result can always be negated.
TEST(IntegerReading, SaturatesInsteadOfOverflowing) {
    struct IntegerCase {
        const char* name;
        std::string text;
        long long expected;
    };
    const IntegerCase cases[] = {
        {"empty", "", 0},
        {"blanks and junk after", "  42abc", 42},
        {"negative", "-17", -17},
        {"plus sign", "+5", 5},
        {"fraction dropped", "1.5", 1},
        {"no leading digit", "x12", 0},
        {"largest value", "9223372036854775807", LLONG_MAX},
        {"one past the largest", "9223372036854775808", LLONG_MAX},
        {"far past the largest", std::string(1000, '9'), LLONG_MAX},
        {"far past, negative", "-" + std::string(1000, '9'), -LLONG_MAX},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(integerReading(c.text), c.expected) << c.name;
    }
}

TEST_F(ParsingTest, FormattedTextsReadBack) {
    // Two decimals round the value before it is read, so -1234567.891 comes back as -1234567.89;
    // the later round trips must return the value itself.
    format.decimals = 2;
    EXPECT_EQ(parse(formatNumber(format, -1234567.891), 10), -1234567.89);
    format.notation = notationOf(Mode::Science);
    for (const double value : {0.05, 30.0, -2.5e-7, 1e300, 123456789012345.0}) {
        EXPECT_EQ(parse(formatNumber(format, value), 10), value) << value;
    }
    format.notation = notationOf(Mode::Normal);
    for (const double value : {-255.0, 68719476735.0, 1e300}) {
        EXPECT_EQ(parse(formatInBase(value, 16), 16), value) << value;
    }
}

}  // namespace
}  // namespace abaquin
