/*
 * Checks the JSON text that stateJson makes from a window view and the engine state. Each test
 * changes the calculator's state or display model directly, then calls json(), which takes a new
 * view and adds a fixed number of beeps and an optional help request. The tests look for fragments
 * of the text instead of parsing it, so spacing, number forms and key order all count as part of
 * the format.
 */
#include "ui/script/json_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

class JsonStateTest : public testing::Test {
  protected:
    std::string json() {
        WindowView view = calculator.show();
        // Overrides the view's own count, so that the expected text does not depend on the events
        // before.
        view.beeps = 3;
        view.help = help;
        return stateJson(view, calculator.state());
    }

    HeadlessCalculator calculator;
    // Empty unless a test fills it, which has to happen before json() is called.
    std::optional<HelpRequest> help;
};

TEST_F(JsonStateTest, NumbersAreShortestAndNonFiniteOnesAreStrings) {
    // A reference into the calculator's state, so the values set through it are the ones that
    // json() writes.
    Token& token = calculator.state().calculation.currentToken;
    token.left = std::numeric_limits<double>::infinity();
    token.right = -std::numeric_limits<double>::infinity();
    token.result = std::nan("");
    token.savedLeft = 0.1;
    token.savedRight = 1e300;
    // The sign of zero must survive as -0. JSON has no notation for infinities or NaN, which is
    // why those are expected as quoted words.
    calculator.state().accumulator = -0.0;
    calculator.state().memory = 1234567.125;
    const std::string text = json();
    // The comma at the end of a fragment proves that the number stops there, so 0.1 written with
    // extra digits would fail. The test never sets secondaryResult; its row expects what a new
    // calculator holds.
    for (const char* expected :
         {"\"left\":\"inf\"", "\"right\":\"-inf\"", "\"result\":\"nan\"", "\"savedLeft\":0.1,",
          "\"savedRight\":1e+300,", "\"accumulator\":-0,", "\"memory\":1234567.125,",
          "\"secondaryResult\":-111111111111,", "\"beeps\":3,"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST_F(JsonStateTest, TextsAreUtf8WithEscapes) {
    // Quote, backslash, line break, the sign key's soft hyphen, an undefined byte, 'é'.
    calculator.window().model().setExpressionField("a\"b\\c\r\n\xAD\x81\xE9");
    // The code is a single Windows-1252 byte and must come out as the UTF-8 character 'à'. The
    // lastOp beside it is not set and is expected as an empty text.
    calculator.state().calculation.currentToken.pendingOp = ArcCosCode;
    const std::string text = json();
    EXPECT_NE(text.find(R"("expression":"a\"b\\c\r\n\u00ad\u0081é")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("pendingOp":"à","lastOp":"")"), std::string::npos) << text;
}

TEST_F(JsonStateTest, KeysInTheirOrder) {
    help = HelpRequest{std::nullopt, "Tabulon.chm::/Overview.htm", 0, 0};
    const std::string text = json();
    std::size_t previous = 0;
    for (const char* key :
         {"\"expression\":",
          "\"status\":",
          "\"result\":",
          "\"memory\":",
          "\"selectors\":{\"1027\":",
          "\"1052\":",
          "\"1055\":",
          "\"1059\":",
          "\"1063\":",
          "\"1064\":",
          "\"1065\":",
          "\"focus\":2,",
          "\"beeps\":",
          "\"question\":null,",
          "\"closed\":false,",
          "\"help\":{\"location\":\"Tabulon.chm::/Overview.htm\",\"command\":0,\"data\":0,"
          "\"control\":null,\"topic\":null}",
          "\"engine\":{\"text\":",
          "\"taxRate\":",
          "\"pendingOp\":",
          "\"keyHistory\":",
          "\"validDigits\":",
          "\"base\":10,",
          "\"decimals\":2,",
          "\"errorCode\":0,",
          "\"expressionMark\":",
          "\"depth\":0,",
          "\"inputState\":\"Buttons\"}}"}) {
        // Each search starts where the previous key was found, so a key that is present but too
        // early is not found and the order is proved. The ASSERT matters: going on with npos as
        // the offset would make every later key fail too.
        const std::size_t at = text.find(key, previous);
        ASSERT_NE(at, std::string::npos) << key << " after offset " << previous << " in " << text;
        previous = at;
    }
    EXPECT_EQ(text.back(), '}');
}

}  // namespace
}  // namespace abaquin
