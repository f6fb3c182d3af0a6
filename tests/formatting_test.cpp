/*
 * Compares the text of numbers with exact expected strings, mostly through formatNumber, and
 * through formatInBase for the digits of other bases. A test sets up a NumberFormat and then
 * passes values to it. A base other than ten decides the form first, then the notation does, and
 * the number of decimals matters only in the fixed form. The last test also reads numbers back
 * with parseNumber, to show that both directions ignore the locale.
 */
#include "numbers/formatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "core/codepage.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The formatted text has one byte per character, so the accented letter of this literal has to be
// converted before a comparison can match.
const std::string Undefined = cp1252("indéfini");

struct Case {
    const char* name;
    double value;
    std::string expected;
};

class FormattingTest : public testing::Test {
  protected:
    // Starts with its default values. Tests that set only the decimals rely on these being base
    // ten and the fixed notation.
    NumberFormat format;

    // Uses the format as it stands at the call, so a test has to set its fields first.
    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(formatNumber(format, c.value), c.expected) << c.name;
        }
    }
};

// Rounding works on the 17-digit decimal expansion, half away from zero. So 2.675, held as
// 2.6749999999999998, gives "2.67", while 0.125 is an exact tie and gives "0.13". The sign follows
// the value before rounding: -0.001 becomes "-0.00", but negative zero is not below zero and gets
// no sign.
TEST_F(FormattingTest, FixedFormRoundsTheSeventeenDigitExpansionAndGroups) {
    format.decimals = 2;
    expectAll({
        {"grouping and rounding", 1234.567, "1,234.57"},
        {"half a cent rounds up", 0.005, "0.01"},
        {"below half a cent", 0.0001234, "0.00"},
        {"negative below half a cent keeps its sign", -0.0001234, "-0.00"},
        {"negative thousandth", -0.001, "-0.00"},
        {"negative millions", -1234567.891, "-1,234,567.89"},
        {"six digits, one separator", 123456, "123,456.00"},
        {"three digits, no separator", 999, "999.00"},
        {"beyond the 17 digits of a double", 1e20, "100,000,000,000,000,000,000.00"},
        {"digits past the 17th are zeros", std::ldexp(1.0, 70), "1,180,591,620,717,411,300,000.00"},
        {"carry adds a digit and a separator", 999.995, "1,000.00"},
        {"2.675 is 2.6749999999999998", 2.675, "2.67"},
        {"1.005 is 1.0049999999999999", 1.005, "1.00"},
        {"exact tie rounds away from zero", 0.125, "0.13"},
        {"negative exact tie", -0.125, "-0.13"},
        {"zero", 0.0, "0.00"},
        {"negative zero is not negative", -0.0, "0.00"},
        {"smallest subnormal", 5e-324, "0.00"},
        {"infinity", Infinity, "infini"},
        {"minus infinity", -Infinity, "-infini"},
        {"not a number, never signed", -NaN, Undefined},
    });
}

// The number of decimals is held between 0 and 9, so 40 acts as 9 and -3 as 0. With 0 decimals the
// point disappears too, and the tie 2.5 goes up to "3" and not to the even digit 2.
TEST_F(FormattingTest, FixedFormFollowsTheNumberOfDecimals) {
    struct DecimalsCase {
        const char* name;
        int decimals;
        double value;
        std::string expected;
    };
    const DecimalsCase cases[] = {
        {"0 decimals, tie rounds up", 0, 2.5, "3"},
        {"0 decimals, small value", 0, 0.04, "0"},
        {"0 decimals, rounds to one", 0, 0.6, "1"},
        {"0 decimals, no point", 0, 1234567, "1,234,567"},
        {"9 decimals", 9, 1.0 / 3.0, "0.333333333"},
        {"9 decimals, last digit rounds", 9, 2.0 / 3.0, "0.666666667"},
        {"above 9 is held at 9", 40, 1.0 / 3.0, "0.333333333"},
        {"far above 9 is held at 9", 1000000000, 0.5, "0.500000000"},
        {"below 0 is held at 0", -3, 2.5, "3"},
    };
    for (const DecimalsCase& c : cases) {
        format.decimals = c.decimals;
        EXPECT_EQ(formatNumber(format, c.value), c.expected) << c.name;
    }
}

TEST_F(FormattingTest, FixedFormWritesTheLargestValuesInFull) {
    format.decimals = 2;
    // 1e308 has 309 digits: these three and 102 groups of three zeros. The binary value is not
    // exactly a power of ten, but its 17-digit expansion is, so no other digits appear.
    std::string expected = "100";
    for (int group = 0; group < 102; ++group)
        expected += ",000";
    expected += ".00";
    EXPECT_EQ(formatNumber(format, 1e308), expected);

    // Finance mode uses the same fixed form and still follows the two decimals set above.
    format.notation = notationOf(Mode::Finance);
    EXPECT_EQ(formatNumber(format, -1234.567), "-1,234.57");
}

// Values from a tenth up to below 1e15 are written in positional form, the others with an exponent
// of at least three digits. An integer keeps a point at its end, as in "42.", unless its digits
// already fill all fifteen places.
TEST_F(FormattingTest, ScientificFormHasFifteenSignificantDigits) {
    format.notation = notationOf(Mode::Science);
    format.decimals = 4;  // has no say in this form
    expectAll({
        {"integer keeps its point", 30, "30."},
        {"another integer", 42, "42."},
        {"zero", 0.0, "0."},
        {"negative zero", -0.0, "0."},
        {"a half", 0.5, "0.5"},
        {"a tenth stays positional", 0.1, "0.1"},
        {"below a tenth goes to exponent", 0.05, "5.e-002"},
        {"a hundredth", 0.01, "1.e-002"},
        {"positional with fraction", 1234.5678, "1234.5678"},
        {"binary noise is rounded away", 0.1 + 0.2, "0.3"},
        {"fifteen decimals below one", 1.0 / 3.0, "0.333333333333333"},
        {"last digit rounds half away", 2.0 / 3.0, "0.666666666666667"},
        {"fifteen integer digits, no point", 123456789012345, "123456789012345"},
        {"1e15 needs an exponent", 1e15, "1.e+015"},
        // The notation follows the exponent of the 17-digit expansion, before the rounding to
        // fifteen digits: a carry lengthens the positional form or the exponent form's exponent.
        {"rounding carries into a sixteenth integer digit", 999999999999999.9, "1000000000000000"},
        {"negative carry into a sixteenth digit", -999999999999999.9, "-1000000000000000"},
        {"below a tenth stays in exponent form when it rounds up", 0.09999999999999999, "1.e-001"},
        {"exponent form carries into the next exponent", 9.999999999999999e20, "1.e+021"},
        {"rounded to fifteen digits", 123456789012345678.0, "1.23456789012346e+017"},
        {"negative small", -2.5e-7, "-2.5e-007"},
        {"three-digit exponent", 1e308, "1.e+308"},
        {"smallest subnormal", 5e-324, "4.94065645841247e-324"},
        {"infinity", Infinity, "infini"},
        {"minus infinity", -Infinity, "-infini"},
        {"not a number, never signed", -NaN, Undefined},
    });
}

// The first character is a blank or a minus sign. Larger units appear only when the value reaches
// them, but the smaller ones below them stay even at zero: 3725 is 1 x 3600 + 2 x 60 + 5, and 3600
// still shows "0mn 0s". The fraction is rounded to thousandths but held at .999, so 59.9996 gives
// "59.999s" and the seconds never read 60.
TEST_F(FormattingTest, SexagesimalFormWritesHoursMinutesSeconds) {
    format.notation = notationOf(Mode::Sexagesimal);
    const std::string h = cp1252("h/° ");
    expectAll({
        {"hours, minutes, seconds", 3725, " 1" + h + "2mn 5s"},
        {"seconds only", 45, " 45s"},
        {"one minute", 60, " 1mn 0s"},
        {"one hour", 3600, " 1" + h + "0mn 0s"},
        {"hours are not reduced", 86400, " 24" + h + "0mn 0s"},
        {"just under an hour", 3599, " 59mn 59s"},
        {"zero", 0.0, " 0s"},
        {"negative", -3725, "-1" + h + "2mn 5s"},
        {"half a second", 59.5, " 59.5s"},
        {"fraction with minutes", 3725.25, " 1" + h + "2mn 5.25s"},
        {"binary noise is rounded away", 0.1 * 3, " 0.3s"},
        {"fraction rounded half up to thousandths", 12.3456, " 12.346s"},
        {"smallest fraction that shows", 0.0005, " 0.001s"},
        {"fraction that rounds to nothing", 7.0001, " 7s"},
        {"fraction never rounds up to a whole second", 59.9996, " 59.999s"},
        {"huge values stay exact in their fields", 1e20, " 27777777777777780" + h + "12mn 40s"},
        {"infinity", Infinity, " infini"},
        {"minus infinity", -Infinity, "-infini"},
        {"not a number", NaN, " " + Undefined},
    });
}

// Splitting the largest double into hours, minutes and seconds must come to an end. Only the frame
// of the text is checked: the leading blank, the hour unit and the closing 's', not the digits.
TEST_F(FormattingTest, SexagesimalFormOfTheLargestValueEnds) {
    format.notation = notationOf(Mode::Sexagesimal);
    const std::string text = formatNumber(format, std::numeric_limits<double>::max());
    EXPECT_EQ(text.front(), ' ');
    EXPECT_NE(text.find(cp1252("h/° ")), std::string::npos);
    EXPECT_EQ(text.back(), 's');
}

TEST_F(FormattingTest, OtherBasesWriteTheIntegerPartWhateverTheNotation) {
    format.base = 16;
    format.notation = Notation::Sexagesimal;  // the base decides first
    EXPECT_EQ(formatNumber(format, 255.9), " FF");
    format.base = 2;
    format.notation = Notation::Significant;
    EXPECT_EQ(formatNumber(format, -5), "-101");
}

// The result begins with a blank or a minus sign, taken from the value before its fraction is
// dropped: -0.5 gives "-0", while negative zero gives " 0". The digits are exact and not cut at 17
// as in the fixed form, so 2^60 appears in full. The radix is held between 2 and 16, so 5 in radix
// 1 is written in binary.
TEST(FormatInBase, WritesTheTruncatedIntegerPart) {
    struct BaseCase {
        const char* name;
        double value;
        int radix;
        std::string expected;
    };
    const BaseCase cases[] = {
        {"hexadecimal", 255, 16, " FF"},
        {"negative binary", -5, 2, "-101"},
        {"fraction dropped", 2.75, 2, " 10"},
        {"truncated, not rounded", 255.9, 16, " FF"},
        {"negative hexadecimal", -255, 16, "-FF"},
        {"zero", 0, 10, " 0"},
        {"negative zero", -0.0, 16, " 0"},
        {"negative fraction keeps its sign", -0.5, 16, "-0"},
        {"2^31", 2147483648.0, 16, " 80000000"},
        {"36 bits", 68719476735.0, 16, " FFFFFFFFF"},
        {"2^60 in decimal, beyond exact double division", std::ldexp(1.0, 60), 10,
         " 1152921504606846976"},
        {"2^64 in base 3", std::ldexp(1.0, 64), 3, " 11112220022122120101211020120210210211221"},
        {"1e20 in base 7", 1e20, 7, " 344015313561621001452562"},
        {"1e308 in hexadecimal", 1e308, 16, " 8E679C2F5E45" + std::string(244, '0')},
        {"radix below 2 is held at 2", 5, 1, " 101"},
        {"radix above 16 is held at 16", 255, 20, " FF"},
        {"infinity", Infinity, 16, " infini"},
        {"minus infinity", -Infinity, 2, "-infini"},
        {"not a number", NaN, 8, " " + Undefined},
    };
    for (const BaseCase& c : cases) {
        EXPECT_EQ(formatInBase(c.value, c.radix), c.expected) << c.name;
    }
    // The largest double is (2^53 - 1) x 2^971, which in binary is 53 ones followed by 971 zeros.
    EXPECT_EQ(formatInBase(std::numeric_limits<double>::max(), 2),
              " " + std::string(53, '1') + std::string(971, '0'));
}

TEST_F(FormattingTest, FrenchLocaleDoesNotReachTheNumbers) {
    // Under a locale whose decimal point is already '.', the checks below would pass without
    // proving anything, so the test stops here unless the comma is in force.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    format.decimals = 2;
    EXPECT_EQ(formatNumber(format, 1234.5), "1,234.50");
    format.notation = notationOf(Mode::Science);
    EXPECT_EQ(formatNumber(format, 0.5), "0.5");
    EXPECT_EQ(formatNumber(format, 2.5e-7), "2.5e-007");
    ErrorCode error = ErrorCode::None;
    EXPECT_EQ(parseNumber(format, "0.5", 10, error), 0.5);
    // When read back, the comma has to count as a group separator and the point as the decimal
    // one, the reverse of what the locale says.
    EXPECT_EQ(parseNumber(format, "1,234.5", 10, error), 1234.5);
}

}  // namespace
}  // namespace abaquin
