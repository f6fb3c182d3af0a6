// What holds of a calculator after every event, whatever the user did before it. The event fuzzer
// checks it after each action and tests/robustness_test.cpp after each step of its random
// sessions; a broken invariant is a fault of the engine, never of the one who clicked.
//
//  1. The settings agree: `base` is 2 to 16 and `baseText` reads as it; `validDigits` are the
//     first `base` hexadecimal digits; `decimals` is 0 to 9 and `decimalsText` reads as it;
//     the mode is one of the four, and NORMAL whenever the base is not 10; `numberChars`
//     is the set of that mode; `operatorCodes` holds the 28 codes other than 's' in table order,
//     and one 's' exactly in NORMAL and SCIENCE; `nonFunctionCodes` is as built; `angleText` is
//     DEG, RAD or GRA and `angleUnit` its row; `taxRate` is the reading of `rateText`.
//  2. No error is left pending, except an Overflow from a number reading that nothing reported
//     (a conversion leaves it so on purpose; M+, M- and backspace read without reporting). Every
//     other code is reported, and so cleared, by the operation that raised it.
//  3. Every Token (the current one, those on the parenthesis stack and the two undo copies)
//     holds operator codes of the operator table, and its pending operator is its last operator,
//     or none right after '='.
//  4. The two undo copies that ')' leaves exist together or not at all.
//  5. The key history holds only what the entry operations write (number characters, '-' for
//     the sign key, operator codes, parentheses and braces, the pi and e codes), never the sign
//     key itself; its groups are nested, and those it leaves open are the levels on the
//     parenthesis stack.
//  6. `secondaryResult` is the sentinel or a whole remainder of a 32-bit division.
//  7. The result field is one value as formatNumber writes it, or two joined by "; " exactly
//     while there is a secondary result, both in one number form: a change of mode leaves the
//     field in the form it was written in, so the form is the one in force when it was written.
//  8. The memory field is the memory register as formatNumber writes it, in some number form.
//  9. `inputState` is Keyboard exactly while the expression field has the focus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {

// What is wrong with the calculator's state, one line per broken invariant; empty when all hold.
std::string checkInvariants(HeadlessCalculator& calculator);

// The settings that decide how a number is written and read.
struct NumberForm {
    int base = 10;
    Mode mode = Mode::Normal;
    int decimals = 2;
};

// Every form the window can be in: bases 2 to 16 in NORMAL, and in base 10 NORMAL and FINANCE
// with 0 to 9 decimals, SCIENCE and the sexagesimal mode.
const std::vector<NumberForm>& allNumberForms();

// formatNumber and parseNumber in `form`.
std::string formatIn(const NumberForm& form, double value);
struct Reading {
    double value;
    ErrorCode error;
};
Reading parseIn(const NumberForm& form, std::string_view text,
                InputState inputState = InputState::Buttons);

// Whether `text` is what formatNumber writes in `form` for some value: for the one it reads back
// as, or for a neighbour of it (a value that rounds to zero keeps its minus sign; SCIENCE chooses
// its notation before rounding), or for an infinity or NaN.
bool isFormattedIn(const NumberForm& form, std::string_view text);

}  // namespace abaquin
