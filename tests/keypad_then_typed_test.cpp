// A line begun on the keypad and finished by typing answers as the same line typed whole, wherever
// the keypad part holds one operator at most: precedence never has to reach across the join, so
// the two readings may differ only if the typed part misreads what the keypad left in the field.
// They may differ in the last digits, as a typed group hands its value on with twelve significant
// digits where the keypad keeps it whole, and in which error is named when both fail.
// Signs are left out: the field writes the sign key as '-', which typed means subtraction.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "core/control_ids.h"
#include "core/engine_state.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

struct KeyOfChar {
    char ch;
    int control;
};

// The keypad key that enters each character the lines below are made of.
constexpr KeyOfChar Keys[] = {
    {'0', ZeroKey},
    {'1', OneKey},
    {'2', TwoKey},
    {'3', ThreeKey},
    {'4', FourKey},
    {'5', FiveKey},
    {'6', SixKey},
    {'7', SevenKey},
    {'8', EightKey},
    {'9', NineKey},
    {'.', PointKey},
    {SignKey, MinusSignKey},
    {'+', PlusKey},
    {'-', MinusKey},
    {'x', TimesKey},
    {'/', DivideKey},
    {'^', PowerKey},
    {'V', SquareRootKey},
    {'W', CubeRootKey},
    {'I', ReciprocalKey},
    {'@', SquareKey},
    {'(', OpenParenthesisKey},
    {')', CloseParenthesisKey},
};

int keyOf(char ch) {
    for (const KeyOfChar& key : Keys)
        if (key.ch == ch) return key.control;
    ADD_FAILURE() << "no key for '" << ch << "'";
    return ExitButton;
}

bool isOperatorKey(char ch) {
    return std::string_view("+-x/^VWI@").find(ch) != std::string_view::npos;
}

struct Outcome {
    double result = 0;
    std::string status;
    int beeps = 0;
};

// The result field's number, without its digit grouping.
double valueOf(std::string shown) {
    std::erase(shown, ',');
    double value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    EXPECT_EQ(error, std::errc()) << shown;
    return value;
}

// Clicks `keypad` on the keys, then types `typed` into the expression field.
Outcome play(std::string_view keypad, std::string_view typed) {
    HeadlessCalculator calculator;
    for (const char ch : keypad)
        EXPECT_EQ(calculator.click(keyOf(ch)), std::nullopt) << ch;
    EXPECT_EQ(calculator.focus(ExpressionField), std::nullopt);
    EXPECT_EQ(calculator.type(typed), std::nullopt);
    const WindowView view = calculator.show();
    return {valueOf(view.texts.at(ResultField)), view.texts.at(StatusLine), view.beeps};
}

// Random lines with one infix operator outside parentheses and one at most inside each group,
// each operand followed by up to two functions.
class LineMaker {
  public:
    explicit LineMaker(unsigned seed) : random_(seed) {}

    std::string line() {
        std::string text = term();
        if (pick(2) == 0) text += infix() + term();
        return text + '=';
    }

  private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    std::string infix() { return std::string(1, "+-x/^"[pick(5)]); }
    std::string number() {
        std::string text;
        const std::size_t digits = 1 + pick(3);
        for (std::size_t i = 0; i < digits; ++i)
            text += static_cast<char>('0' + pick(10));
        if (pick(4) == 0) text += "." + std::string(1, static_cast<char>('0' + pick(10)));
        return text;
    }
    std::string term() {
        std::string text = pick(4) == 0 ? "(" + number() + infix() + number() + ")" : number();
        for (std::size_t functions = pick(3); functions > 0; --functions)
            text += "VWI@"[pick(4)];
        return text;
    }

    std::mt19937 random_;
};

TEST(KeypadThenTypedTest, SplitsAnswerAsTheWholeLine) {
    LineMaker maker(24);
    for (int lines = 0; lines < 300; ++lines) {
        const std::string line = maker.line();
        const Outcome whole = play("", line);
        int operators = 0;
        for (std::size_t split = 1; split < line.size(); ++split) {
            if (isOperatorKey(line[split - 1])) ++operators;
            if (operators > 1) break;
            const Outcome joined =
                play(std::string_view(line).substr(0, split), line.substr(split));
            const std::string where = line.substr(0, split) + " | " + line.substr(split);
            EXPECT_EQ(joined.beeps > 0, whole.beeps > 0) << where;
            if (whole.beeps > 0) continue;
            EXPECT_NEAR(joined.result, whole.result, 1e-9 * std::abs(whole.result)) << where;
            EXPECT_EQ(joined.status, whole.status) << where;
        }
    }
}

}  // namespace
}  // namespace abaquin
