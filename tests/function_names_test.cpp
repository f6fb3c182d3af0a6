/*
 * Runs tables of typed lines through the translation of function names into the calculator's
 * one-character codes, and through word completion. The name tables are first checked against the
 * operator rows and the constant characters, since the later cases rely on those codes. A
 * translation is then read through its text, its refusal and its science-only code, and a line
 * that is refused or held back leaves the text empty. Completion is checked by splitting a line
 * into the word being typed and what stands before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/completion.h"
#include "cli/function_names.h"
#include "core/engine_state.h"
#include "numbers/operators.h"

namespace abaquin {
namespace {

// Each name stands for an operator row that acts on one value and can be typed, so that the
// translated line `(argument)CODE` means what the name says.
TEST(FunctionNames, EachNamesATypedOperatorOnOneValue) {
    for (const FunctionName& function : functionNames()) {
        SCOPED_TRACE(std::string(function.name));
        // Asserted before the lookup, so that a row is read only for a code known to be an
        // operator's.
        ASSERT_TRUE(isOperatorCode(function.code));
        const OperatorEntry& row = lookupOperator(function.code);
        EXPECT_TRUE(row.wraps());
        EXPECT_TRUE(row.typed);
    }
    for (const FunctionName& constant : constantNames()) {
        SCOPED_TRACE(std::string(constant.name));
        // A constant takes no argument, so its code is checked against the constant characters
        // instead of an operator row.
        EXPECT_NE(ConstantChars.find(constant.code), std::string_view::npos);
    }
}

TEST(FunctionNames, TranslatesIntoTheCalculatorsForm) {
    struct Case {
        const char* name;
        std::string_view line;
        std::string_view translated;
    };
    // A code lands behind the closing parenthesis of its own argument. In sqrt(sin(30)+1) the
    // inner call gives (30)s, and the root then closes the whole as ((30)s+1)V.
    const Case cases[] = {
        {"a function after its argument", "sqrt(9)", "(9)V"},
        {"each function of every mode", "cbrt(8)+inv(4)+sq(3)", "(8)W+(4)I+(3)@"},
        {"the scientific functions", "sin(1)cos(2)tan(3)ln(4)log(5)exp(6)",
         "(1)s(2)c(3)t(4)l(5)L(6)X"},
        {"the inverse functions, accented codes", "asin(1)acos(1)atan(1)", "(1)â(1)à(1)ä"},
        {"names nest", "sqrt(sin(30)+1)", "((30)s+1)V"},
        {"a blank before the parenthesis", "sqrt (9)", "(9)V"},
        {"after a letter of the calculator's", "2xsqrt(16)", "2x(16)V"},
        {"the constant by name and by letter", "2xpi+π", "2x¶+¶"},
        {"the exponent letter stays", "1e3+sqrt(4)", "1e3+(4)V"},
        {"the calculator's own letters untouched", "FF+30c+1h30m", "FF+30c+1h30m"},
        {"one unknown letter is the calculator's to refuse", "2+3y", "2+3y"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // True lets the scientific names through; the same call with false holds them back.
        const Translation translation = translateNames(test.line, true);
        EXPECT_EQ(translation.refusal, "");
        EXPECT_EQ(translation.text, test.translated);
    }
}

TEST(FunctionNames, RefusesTheWholeLineNamingTheWord) {
    struct Case {
        const char* name;
        std::string_view line;
        std::string_view named;  // what the message must quote
    };
    const Case cases[] = {
        {"an unknown function", "2+foo(3)", "foo"},
        {"a function of another calculator", "sinh(1)", "sinh"},
        {"a word inside an argument", "sqrt(bar)", "bar"},
        {"a function without parentheses", "sqrt9", "sqrt"},
        {"a function whose parenthesis is not closed", "sqrt(9", "sqrt("},
        {"exp, whose letters the calculator takes one by one", "2exp3", "exp"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Translation translation = translateNames(test.line, true);
        // No part is kept: 2+foo(3) must not leave "2+" behind.
        EXPECT_EQ(translation.text, "");
        // A substring search leaves the wording of the message free. The unclosed case looks for
        // "sqrt(", parenthesis included, where sqrt9 needs only "sqrt".
        EXPECT_NE(translation.refusal.find(test.named), std::string::npos) << translation.refusal;
    }
}

// Outside SCIENCE a scientific function is not typed at all: its key says why, as the window's
// would. In the sexagesimal mode the letter s would otherwise be read as seconds.
TEST(FunctionNames, AScientificFunctionOutsideScienceIsLeftToItsKey) {
    const Translation sine = translateNames("1+sin(30)", false);
    EXPECT_EQ(sine.text, "");
    // The code reported is the one that sin(1) is translated to above.
    EXPECT_EQ(sine.scienceOnlyCode, 's');
    const Translation root = translateNames("1+sqrt(9)", false);
    // Zero means that no scientific function held the line back; sqrt is translated with either
    // flag.
    EXPECT_EQ(root.scienceOnlyCode, 0);
    EXPECT_EQ(root.text, "1+(9)V");
}

TEST(Completion, OffersWhatTheLineTakesThere) {
    struct Case {
        const char* name;
        std::string_view before;
        std::string_view word;
        std::vector<std::string> words;
        // A single function is followed by its opening parenthesis. Several matches, or none, give
        // a blank.
        char after;
    };
    const Case cases[] = {
        {"commands", "", ":m", {":mode", ":m+", ":m-", ":mr", ":mem"}, ' '},
        {"a command in capitals", "", ":QU", {":quit"}, ' '},
        {"modes, any case", ":mode ", "s", {"SCIENCE", "sexa"}, ' '},
        {"angle units", ":angle ", "r", {"RAD"}, ' '},
        {"units, first word, in the lists' order", ":conv ", "k", {"km", "kg", "km²"}, ' '},
        {"units, second word", ":conv kg ", "car", {"carat"}, ' '},
        {"units with a slash", ":conv ", "ø1/1", {"ø1/16"}, ' '},
        {"a function with its parenthesis", "2/", "sqr", {"sqrt"}, '('},
        {"functions sharing a start", "", "a", {"acos", "asin", "atan"}, ' '},
        {"a constant alone", "1+", "p", {"pi"}, ' '},
        {"nothing after a command without argument", ":mem ", "", {}, ' '},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Completions completions = completionsFor(test.before, test.word);
        // Vectors compare in order, so the order of the offered words is part of the expectation.
        EXPECT_EQ(completions.words, test.words);
        EXPECT_EQ(completions.after, test.after);
    }
}

TEST(Completion, WordsOfACommandHoldOperatorCharacters) {
    // After a command only blanks separate words, so ø1/16 is completed whole. In an expression
    // the slash must break, so that 2/sq completes sq alone.
    EXPECT_EQ(wordBreaks(":conv ø1/16"), " \t");
    EXPECT_NE(wordBreaks("2/sq").find('/'), std::string_view::npos);
}

}  // namespace
}  // namespace abaquin
