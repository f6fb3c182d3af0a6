// The settings follow each other through the mode and base selectors: a mode other than NORMAL
// forces base 10, a base other than 10 forces NORMAL with no decimals, and the character classes
// follow whatever the settings became.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// The conversion gives one byte per character, so the degree sign becomes the single byte 0xB0, as
// in the selector's own item.
const std::string Sexagesimal = cp1252("T/° *60");
// The three expected lists differ only in the sine code 's': between 'c' and 't' here, at the end
// in SineLast, absent from NoSine. They are compared as whole strings, so a code out of place
// fails like a missing one.
const std::string TableOrder = cp1252("=+-/*x^%&|TVWXcstàâälLI@paid!");
const std::string SineLast = cp1252("=+-/*x^%&|TVWXctàâälLI@paid!s");
const std::string NoSine = cp1252("=+-/*x^%&|TVWXctàâälLI@paid!");

TEST(Settings, SelectionsDecideModeBaseAndClasses) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> selections;
        Mode mode;
        int base;
        int decimals;
        std::string_view numberChars;
        std::string operatorCodes;
    };
    // The order of the selections matters, and decimals cleared by a base do not come back: base
    // 16 turns the initial 2 into 0, and SCIENCE after it restores base 10 but leaves 0.
    const Case cases[] = {
        {"fresh window", {}, Mode::Normal, 10, 2, DefaultNumberChars, TableOrder},
        // Choosing base 10 changes no mode, so the codes keep the order they were built in.
        {"base 10 keeps the table order",
         {{BaseSelector, "10"}},
         Mode::Normal,
         10,
         2,
         DefaultNumberChars,
         TableOrder},
        {"NORMAL puts the sine last",
         {{ModeSelector, "NORMAL"}},
         Mode::Normal,
         10,
         2,
         DefaultNumberChars,
         SineLast},
        {"FINANCE has no sine",
         {{ModeSelector, "FINANCE"}},
         Mode::Finance,
         10,
         2,
         DefaultNumberChars,
         NoSine},
        {"SCIENCE twice keeps one sine",
         {{ModeSelector, "SCIENCE"}, {ModeSelector, "SCIENCE"}},
         Mode::Science,
         10,
         2,
         ScienceNumberChars,
         SineLast},
        {"sexagesimal: 's' is the seconds letter",
         {{ModeSelector, Sexagesimal}},
         Mode::Sexagesimal,
         10,
         2,
         SexagesimalChars,
         NoSine},
        {"base 16 from the sexagesimal mode switches to NORMAL without decimals",
         {{ModeSelector, Sexagesimal}, {BaseSelector, "16"}},
         Mode::Normal,
         16,
         0,
         DefaultNumberChars,
         SineLast},
        {"SCIENCE from base 16 goes back to base 10",
         {{BaseSelector, "16"}, {ModeSelector, "SCIENCE"}},
         Mode::Science,
         10,
         0,
         ScienceNumberChars,
         SineLast},
        {"NORMAL keeps base 2",
         {{BaseSelector, "2"}, {ModeSelector, "NORMAL"}},
         Mode::Normal,
         2,
         0,
         DefaultNumberChars,
         SineLast},
        {"base 10 in FINANCE keeps the mode and its decimals",
         {{ModeSelector, "FINANCE"}, {DecimalsSelector, "3"}, {BaseSelector, "10"}},
         Mode::Finance,
         10,
         3,
         DefaultNumberChars,
         NoSine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own calculator because the operator codes depend on earlier
        // selections: NORMAL in base 10 gives TableOrder in a fresh window but SineLast once
        // NORMAL has been chosen.
        HeadlessCalculator calculator;
        for (const auto& [selector, item] : c.selections) {
            // A refused selection ends the whole test, since the settings checked below would no
            // longer be the result of the case's selections.
            ASSERT_EQ(calculator.window().select(selector, item), std::nullopt);
        }
        const EngineState& state = calculator.state();
        EXPECT_EQ(state.settings.mode, c.mode);
        EXPECT_EQ(state.settings.base, c.base);
        EXPECT_EQ(state.settings.decimals, c.decimals);
        // The valid digits are a prefix of HexDigits as long as the base: two characters for base
        // 2, sixteen for base 16.
        EXPECT_EQ(state.settings.validDigits,
                  HexDigits.substr(0, static_cast<std::size_t>(c.base)));
        EXPECT_EQ(state.settings.numberChars, c.numberChars);
        EXPECT_EQ(state.settings.operatorCodes, c.operatorCodes);
        // The selector must also show a mode that the base forced: after the sexagesimal mode and
        // then base 16, it reads as NORMAL.
        EXPECT_EQ(calculator.window().field(ModeSelector).text, modeText(c.mode));
    }
}

// Text and mode must convert both ways without loss; the match is exact, so lower case or an empty
// text names no mode.
TEST(Settings, ModesAreNamedByTheirSelectorItems) {
    for (const Mode mode : {Mode::Normal, Mode::Finance, Mode::Science, Mode::Sexagesimal}) {
        EXPECT_EQ(modeNamed(modeText(mode)), mode) << cp1252ToUtf8(modeText(mode));
    }
    // The byte is written out here to check the code page independently of cp1252(); the space
    // after it ends the hex escape.
    EXPECT_EQ(modeText(Mode::Sexagesimal), "T/\xB0 *60");
    EXPECT_EQ(modeNamed("normal"), std::nullopt);
    EXPECT_EQ(modeNamed(""), std::nullopt);
}

// The form of numbers follows the mode, and typed sexagesimal fields the focus of the line.
TEST(Settings, TheNumberFormatFollowsTheSettings) {
    HeadlessCalculator calculator;
    HeadlessWindow& window = calculator.window();
    ASSERT_EQ(window.select(ModeSelector, Sexagesimal), std::nullopt);
    EXPECT_EQ(calculator.state().numberFormat().notation, Notation::Sexagesimal);
    EXPECT_FALSE(calculator.state().numberFormat().typedFields);
    // Only the focus changes between these two checks, so it alone turns typedFields on while the
    // mode stays sexagesimal.
    ASSERT_EQ(window.focus(ExpressionField), std::nullopt);
    EXPECT_TRUE(calculator.state().numberFormat().typedFields);

    ASSERT_EQ(window.select(ModeSelector, "FINANCE"), std::nullopt);
    ASSERT_EQ(window.select(DecimalsSelector, "5"), std::nullopt);
    // The same calculator goes on from the sexagesimal mode, so this also shows that leaving it
    // brings back fixed notation.
    const NumberFormat finance = calculator.state().numberFormat();
    EXPECT_EQ(finance.notation, Notation::Fixed);
    EXPECT_EQ(finance.decimals, 5);
    EXPECT_EQ(finance.base, 10);
}

}  // namespace
}  // namespace abaquin
