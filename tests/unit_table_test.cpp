#include "core/unit_table.h"
#include "numbers/unit_values.h"

#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/engine_state.h"

namespace abaquin {
namespace {

// Conversions as the panel makes them: the text read in the source unit, carried into the base
// unit, then written in the target unit, in NORMAL mode with two decimals.
class UnitTableTest : public ::testing::Test {
  protected:
    // Names, texts and the expected line are UTF-8 here, Windows-1252 in the table.
    std::string convert(const char* from, const char* to, const char* text) {
        const double base = toBaseUnit(format, unit(from), cp1252(text), error);
        return cp1252ToUtf8(fromBaseUnit(format, unit(to), base));
    }
    static const UnitEntry& unit(const char* utf8Name) { return findUnit(cp1252(utf8Name)); }

    NumberFormat format;
    ErrorCode error = ErrorCode::None;
};

struct ConversionCase {
    const char* name;
    const char* from;
    const char* to;
    const char* text;
    const char* expected;
};

TEST_F(UnitTableTest, ConvertsAsTheCalculatorAlwaysHas) {
    const ConversionCase cases[] = {
        // The short factors are the calculator's own: a mile is 1609.3 m, not 1609.344.
        {"a mile in metres, with the table's factor", "mile", "m", "1", "1,609.30"},
        {"a nautical mile", "milen", "km", "1", "1.85"},
        {"an inch in centimetres", "in", "cm", "1", "2.54"},
        {"a foot in inches", "ft", "in", "1", "12.00"},
        {"a gallon in litres", "gal", "litre", "1", "3.79"},
        {"a cubic metre in litres", "m³", "litre", "1", "1,000.00"},
        {"two kilograms in pounds", "kg", "lb", "2", "4.41"},
        {"two pounds in kilograms", "lb", "kg", "2", "0.91"},
        {"a hectare in square metres", "ha", "m²", "1", "10,000.00"},
        {"an inch of pipe in millimetres", "øin", "ømm", "1", "25.40"},
        {"half an inch of pipe in sixteenths", "ø1/2", "ø1/16", "1", "8.00"},
        // Temperatures use 0.555, -17.777 and 273.16, not 5/9, -160/9 and 273.15.
        {"boiling water in Celsius", "F°", "C°", "212", "99.88"},
        {"boiling water in Fahrenheit", "C°", "F°", "100", "212.21"},
        {"absolute zero in Celsius", "K°", "C°", "0", "-273.16"},
        {"freezing water in Kelvin", "C°", "K°", "0", "273.16"},
        // The angle rows are the angle units of the trigonometric keys.
        {"pi radians in degrees", "rad", "deg", "¶", "180.00"},
        {"a right angle in grads", "deg", "grad", "90", "100.00"},
        {"a grad in radians", "grad", "rad", "100", "1.57"},
        // Base rows read and write whole numbers in their radix, a blank before a positive one.
        {"hexadecimal to binary", "16", "2", "FF", " 11111111"},
        {"binary to decimal", "2", "10", "11", " 3"},
        {"the blank formatInBase writes", "16", "8", " FF", " 377"},
        {"negative octal", "8", "16", "-17", "-F"},
        {"duodecimal", "10", "12", "144", " 100"},
        // Unit texts are display texts: grouped, or the constants.
        {"a grouped display text", "m", "km", "1,234.50", "1.23"},
        {"the constant e", "g", "g", "e", "2.72"},
        {"text that is no number", "m", "cm", "abc", "0.00"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        error = ErrorCode::Overflow;  // reading clears it
        EXPECT_EQ(c.expected, convert(c.from, c.to, c.text));
        EXPECT_EQ(ErrorCode::None, error);
    }
}

// Each unit is found by its own name, and goes to its base unit and back unchanged.
TEST_F(UnitTableTest, EveryUnitIsFoundByNameAndConvertsToItself) {
    for (const UnitEntry& row : unitTable()) {
        SCOPED_TRACE(cp1252ToUtf8(row.name));
        EXPECT_EQ(&row, &findUnit(row.name));
        const double base = toBaseUnit(format, row, "11", error);  // digits of every radix
        EXPECT_EQ(row.isBase() ? " 11" : "11.00", fromBaseUnit(format, row, base));
    }
}

// Each quantity has exactly one unit in which 1 is 1 in the base unit; the number bases have none.
TEST_F(UnitTableTest, EachQuantityConvertsThroughOneBaseUnit) {
    std::set<std::string_view> categories;
    std::multiset<std::string_view> baseUnits;
    for (const UnitEntry& row : unitTable()) {
        categories.insert(row.category);
        if (!row.isBase() && toBaseUnit(format, row, "1", error) == 1 &&
            toBaseUnit(format, row, "0", error) == 0) {
            baseUnits.insert(row.category);
        }
    }
    for (std::string_view category : categories) {
        SCOPED_TRACE(cp1252ToUtf8(category));
        EXPECT_EQ(category == "Base" ? 0u : 1u, baseUnits.count(category));
    }
}

TEST_F(UnitTableTest, AnUnknownNameIsTheRadixTwoRow) {
    const UnitEntry& radixTwo = findUnit("2");
    EXPECT_EQ(&radixTwo, &findUnit(""));          // nothing selected
    EXPECT_EQ(&radixTwo, &findUnit("M"));         // names are case-sensitive
    EXPECT_EQ(&radixTwo, &findUnit("\xC2\xB2"));  // UTF-8 bytes are not a row's name
    EXPECT_EQ(" 5", convert("", "10", "101"));    // read in radix 2
}

// A group heading of the unit lists names no row: it falls back on a number base, so it never
// converts with a unit of its group.
TEST_F(UnitTableTest, HeadingsAreRefusedAsUnits) {
    for (const char* heading :
         {"_Dist.", "_Vol.", "_Temp.", "_Masse", "_Angle", "_Surf.", "_Diamø", "_Base"}) {
        SCOPED_TRACE(heading);
        EXPECT_TRUE(unit(heading).isBase());
    }
    EXPECT_NE(unit("_Dist.").category, unit("m").category);
}

TEST_F(UnitTableTest, NamesAndSymbolsAreWindows1252Bytes) {
    EXPECT_EQ("10,000.00", convert("m²", "cm²", "1"));  // "m\xB2"
    EXPECT_EQ(&unit("m²"), &findUnit("m\xB2"));
    EXPECT_EQ("\xB0K", unit("K°").symbol);
    EXPECT_EQ("\xF8inch", unit("øin").symbol);
}

TEST_F(UnitTableTest, UnitTextsAreDecimalWhateverTheCalculatorBase) {
    format.base = 16;
    EXPECT_EQ(10, toBaseUnit(format, unit("m"), "10", error));
}

TEST_F(UnitTableTest, OverlongBaseTextReadsAsZeroWithOverflow) {
    EXPECT_EQ(0, toBaseUnit(format, unit("16"), std::string(257, 'F'), error));
    EXPECT_EQ(ErrorCode::Overflow, error);
}

TEST_F(UnitTableTest, ValuesAreWrittenInTheCalculatorsForm) {
    format.notation = notationOf(Mode::Science);
    EXPECT_EQ("1609.3", convert("mile", "m", "1"));
    format = NumberFormat{};
    format.decimals = 0;
    EXPECT_EQ("4", convert("kg", "lb", "2"));
}

TEST(ReadDecimal, TakesTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1,234.50", 1234.5}, {"", 0},           {"kg", 0},   {"12 kg", 12},
        {"  -2.5e3", -2500},  {"5.e-002", 0.05}, {".5", 0.5}, {"30.", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, readDecimal(c.text));
    }
}

}  // namespace
}  // namespace abaquin
