#include "core/unit_table.h"
#include "numbers/unit_values.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

class UnitTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        buildUnitTable(state);
        state.angleUnit = &findUnit(state, "deg");
    }

    const UnitEntry& unit(const char* utf8Name) { return findUnit(state, cp1252(utf8Name)); }

    NullDisplay display;
    EngineState state{display};
};

struct Group {
    const char* category;
    std::vector<const char*> names;
};

// The rows in the order of the unit lists, grouped under their categories.
const Group Groups[] = {
    {"d",
     {"m", "cm", "mm", "km", "mile", "milen", "yard", "li", "ft", "in", "U.A.", "parsc", "an.lu"}},
    {"v",
     {"litre", "dl", "cl", "ml", "m³", "cm³", "mm³", "pint", "fl.oz", "quart", "cc", "gal",
      "UKgal"}},
    {"t", {"F°", "C°", "K°"}},
    {"m", {"g", "cg", "mg", "kg", "quint.", "ton.m", "ton_l", "ton_s", "lb", "oz", "carat"}},
    {"a", {"deg", "rad", "grad"}},
    {"s", {"m²", "cm²", "mm²", "ha", "are", "km²", "acre", "sq.ft", "sq.in", "sq.ml"}},
    {"ø",
     {"ømm", "ø1/16", "ø1/8", "ø3/16", "ø1/4", "ø5/16", "ø3/8", "ø7/16", "ø1/2", "ø9/16", "ø5/8",
      "ø11/16", "ø3/4", "ø13/16", "ø7/8", "ø15/16", "øin"}},
    {"Base", {"2", "8", "10", "12", "16"}},
};

TEST_F(UnitTableTest, HoldsTheRowsInListOrder) {
    ASSERT_EQ(75u, state.unitTable.size());
    std::size_t index = 0;
    for (const Group& group : Groups) {
        SCOPED_TRACE(group.category);
        int baseUnits = 0;
        for (const char* name : group.names) {
            SCOPED_TRACE(name);
            ASSERT_LT(index, state.unitTable.size());
            const UnitEntry& row = state.unitTable[index++];
            EXPECT_EQ(cp1252(name), row.name);
            EXPECT_EQ(cp1252(group.category), row.category);
            if (row.factor == 1 && row.offset == 0) ++baseUnits;
        }
        // Each quantity converts through exactly one base unit; the number bases have none.
        EXPECT_EQ(group.category == std::string("Base") ? 0 : 1, baseUnits);
    }
    EXPECT_EQ(75u, index);
}

TEST_F(UnitTableTest, BaseRowsHoldTheirRadixInOffset) {
    const std::pair<const char*, double> radixes[] = {
        {"2", 2}, {"8", 8}, {"10", 10}, {"12", 12}, {"16", 16}};
    for (const auto& [name, radix] : radixes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, unit(name).factor);
        EXPECT_EQ(radix, unit(name).offset);
    }
}

TEST_F(UnitTableTest, RowsCarryTheirSymbols) {
    const std::pair<const char*, const char*> symbols[] = {
        {"yard", "yd"},      {"in", "in."},     {"litre", "l"},      {"quint.", "quintal"},
        {"ton_l", "ton.l"},  {"lb", "lbs"},     {"carat", "ct"},     {"rad", "rd"},
        {"grad", "gr"},      {"øin", "øinch"},  {"an.lu", "an.lum"}, {"parsc", "parsec"},
        {"U.A.", "U.Astr."}, {"F°", "°F"},      {"C°", "°C"},        {"K°", "°K"},
        {"2", " base2"},     {"16", " base16"}, {"m³", "m³"},        {"pint", "pt"},
        {"ø1/16", "ø1/16"},  {"km²", "km²"},
    };
    for (const auto& [name, symbol] : symbols) {
        SCOPED_TRACE(name);
        const UnitEntry& row = unit(name);
        EXPECT_EQ(cp1252(name), row.name);
        EXPECT_EQ(cp1252(symbol), row.symbol);
    }
}

TEST_F(UnitTableTest, TextsAreWindows1252Bytes) {
    EXPECT_EQ("m\xB2", unit("m²").name);
    EXPECT_EQ("\xF8mm", unit("ømm").name);
    EXPECT_EQ("\xF8", unit("ømm").category);
    EXPECT_EQ("\xB0K", unit("K°").symbol);
}

TEST_F(UnitTableTest, FindUnitFallsBackToRadixTwo) {
    const UnitEntry& radixTwo = state.unitTable[70];
    ASSERT_EQ("2", radixTwo.name);
    EXPECT_EQ(&radixTwo, &findUnit(state, "M"));  // case-sensitive
    EXPECT_EQ(&radixTwo, &findUnit(state, ""));
    EXPECT_EQ(&radixTwo, &findUnit(state, "_Dist."));
    EXPECT_EQ(&radixTwo, &findUnit(state, "m\xC2\xB2"));  // UTF-8 bytes are not the row's name
    EXPECT_EQ(&state.unitTable[0], &findUnit(state, "m"));
    EXPECT_EQ(&state.unitTable[74], &findUnit(state, "16"));
}

struct ToBaseCase {
    const char* name;
    const char* unit;
    const char* text;  // UTF-8, converted to the engine's bytes
    double value;
    double tolerance = 0;
};

const ToBaseCase ToBaseCases[] = {
    {"inch to metre", "in", "1", 0.0254},
    {"short mile", "mile", "1", 1609.3},
    {"fahrenheit uses 0.555 and -17.777", "F°", "212", 99.883, 1e-12},
    {"kelvin uses 273.16", "K°", "0", -273.16},
    {"carat", "carat", "1", 0.2},
    {"decilitre", "dl", "1", 0.1},
    {"cc", "cc", "1", 0.001},
    {"cubic centimetre", "cm³", "1", 0.001},
    {"millilitre", "ml", "1", 0.001},
    {"cubic millimetre", "mm³", "1", 0.000001},
    {"sixteenth of an inch", "ø1/16", "1", 1.5875},
    {"short degree factor", "deg", "1", 0.01745329},
    {"short grad factor", "grad", "1", 0.01570796},
    {"grouped display text", "m", "1,234.50", 1234.5},
    {"pi constant text", "rad", "¶", std::numbers::pi},
    {"e constant text", "g", "e", std::numbers::e},
    {"not a number", "m", "abc", 0},
    {"hexadecimal row", "16", "FF", 255},
    {"binary row", "2", "1010", 10},
    {"base text with its leading blank", "16", " FF", 255},
    {"negative octal", "8", "-17", -15},
};

TEST_F(UnitTableTest, CarriesTextsIntoTheBaseUnit) {
    for (const ToBaseCase& c : ToBaseCases) {
        SCOPED_TRACE(c.name);
        state.errorCode = ErrorCode::Overflow;  // reading clears it
        const double value = toBaseUnit(state, unit(c.unit), cp1252(c.text));
        if (c.tolerance == 0) {
            EXPECT_EQ(c.value, value);
        } else {
            EXPECT_NEAR(c.value, value, c.tolerance);
        }
        EXPECT_EQ(ErrorCode::None, state.errorCode);
    }
}

TEST_F(UnitTableTest, UnitTextsAreDecimalWhateverTheCalculatorBase) {
    state.base = 16;
    EXPECT_EQ(10, toBaseUnit(state, unit("m"), "10"));
}

TEST_F(UnitTableTest, OverlongBaseTextReadsAsZeroWithOverflow) {
    EXPECT_EQ(0, toBaseUnit(state, unit("16"), std::string(257, 'F')));
    EXPECT_EQ(ErrorCode::Overflow, state.errorCode);
}

struct FromBaseCase {
    const char* name;
    const char* unit;
    double value;
    const char* text;
};

// NORMAL mode with two decimals.
const FromBaseCase FromBaseCases[] = {
    {"metre to centimetre", "cm", 0.0254, "2.54"},
    {"celsius to fahrenheit", "F°", 100, "212.21"},
    {"celsius to kelvin", "K°", 0, "273.16"},
    {"gram to pound", "lb", 1000, "2.20"},
    {"binary row", "2", 255, " 11111111"},
    {"hexadecimal row drops the fraction", "16", 255.9, " FF"},
    {"negative hexadecimal", "16", -255, "-FF"},
    {"duodecimal row", "12", 144, " 100"},
};

TEST_F(UnitTableTest, WritesBaseUnitValuesAsDisplayText) {
    for (const FromBaseCase& c : FromBaseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, fromBaseUnit(state, unit(c.unit), c.value));
    }
}

TEST_F(UnitTableTest, ReadDecimalTakesTheLeadingNumber) {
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
