/*
 * Compares the calculator's engine state and the text of its window fields with a set of rules and
 * turns each broken one into a line of text. checkInvariants hands one list of faults to the
 * checks in turn; they append to it rather than throw, so one call can report several faults. The
 * settings, Tokens, key history and remainder are judged from the state alone. The result and
 * memory fields are judged by writing numbers again through the program's own formatNumber and
 * parseNumber, in the current form first and then in the others, because a field may have been
 * written before the form changed.
 */
#include "fuzz/invariants.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "core/codepage.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "numbers/parsing.h"
#include "ops/output.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

// Below 2^53 every whole number of seconds is a double, and the sexagesimal fields are exact.
constexpr double ExactWholeLimit = 9007199254740992.0;

// NumberFormat takes the decimals before the notation, while NumberForm holds the mode before the
// decimals, so the members are passed by name here. The last value is true for any input state but
// Buttons. Writing leaves it at the default; parseIn passes on the state it is given.
NumberFormat formatOf(const NumberForm& form, InputState inputState = InputState::Buttons) {
    return {form.base, form.decimals, notationOf(form.mode), inputState != InputState::Buttons};
}

// The engine's texts are in code page 1252, so a byte such as the degree sign must become UTF-8
// before it goes into a report.
std::string quoted(std::string_view text) {
    const std::string utf8 = cp1252ToUtf8(text);
    return "\"" + utf8 + "\"";
}

NumberForm currentForm(const EngineState& state) {
    return {state.settings.base, state.settings.mode, state.settings.decimals};
}

// The 28 codes other than the sine, in the order the table was built.
std::string codesWithoutSine() {
    std::string codes;
    // The rows are taken in table order, and checkSettings compares the whole string, so a changed
    // order counts as a fault just as a missing code does.
    for (const OperatorEntry& row : operatorRows()) {
        if (row.code != 's') codes += row.code;
    }
    return codes;
}

// An enum variable can hold a number that names none of its values. Such a number matches no case
// and reaches the false at the end, so checkSettings can stop before it asks for the mode's text.
bool isKnownMode(Mode mode) {
    switch (mode) {
        case Mode::Normal:
        case Mode::Finance:
        case Mode::Science:
        case Mode::Sexagesimal:
            return true;
    }
    return false;
}

// Normal and Finance share the default set; the other two modes have their own.
std::string_view numberCharsOf(Mode mode) {
    if (mode == Mode::Science) return ScienceNumberChars;
    if (mode == Mode::Sexagesimal) return SexagesimalChars;
    return DefaultNumberChars;
}

void checkSettings(const EngineState& state, std::vector<std::string>& faults) {
    if (state.settings.base < 2 || state.settings.base > 16) {
        faults.push_back("base " + integerText(state.settings.base) + " outside 2 to 16");
        return;  // the rest reads digits of the base
    }
    if (integerReading(state.settings.baseText) != state.settings.base) {
        faults.push_back("baseText " + quoted(state.settings.baseText) + " is not the base " +
                         integerText(state.settings.base));
    }
    // In base 8, for example, the text must be exactly the first eight digits, 01234567, with
    // nothing after them.
    if (state.settings.validDigits !=
        HexDigits.substr(0, static_cast<std::size_t>(state.settings.base))) {
        faults.push_back("validDigits " + quoted(state.settings.validDigits) + " in base " +
                         integerText(state.settings.base));
    }
    // No return here, unlike for the base: what follows only compares the number and does not need
    // it in range.
    if (state.settings.decimals < 0 || state.settings.decimals > 9) {
        faults.push_back("decimals " + integerText(state.settings.decimals) + " outside 0 to 9");
    }
    if (integerReading(state.settings.decimalsText) != state.settings.decimals) {
        faults.push_back("decimalsText " + quoted(state.settings.decimalsText) + " is not " +
                         integerText(state.settings.decimals));
    }
    const Mode mode = state.settings.mode;
    if (!isKnownMode(mode)) {
        faults.push_back("mode " + integerText(static_cast<int>(mode)) + " is none of the four");
        return;  // the rest asks the mode's text and classes
    }
    const std::string_view name = modeText(mode);
    if (state.settings.base != 10 && mode != Mode::Normal) {
        faults.push_back("base " + integerText(state.settings.base) + " in mode " + quoted(name));
    }
    if (state.settings.numberChars != numberCharsOf(mode)) {
        faults.push_back("numberChars " + quoted(state.settings.numberChars) + " in mode " +
                         quoted(name));
    }
    // The sine is taken out and counted by the difference in length: one 's' removed gives 1, two
    // give 2. What is left must equal the fixed list, so the order of the other codes is checked,
    // but not the place of the sine.
    std::string withoutSine = state.settings.operatorCodes;
    std::erase(withoutSine, 's');
    const auto sines = state.settings.operatorCodes.size() - withoutSine.size();
    const std::size_t expectedSines = mode == Mode::Normal || mode == Mode::Science ? 1 : 0;
    if (withoutSine != codesWithoutSine() || sines != expectedSines) {
        faults.push_back("operatorCodes " + quoted(state.settings.operatorCodes) + " in mode " +
                         quoted(name));
    }
    if (state.settings.nonFunctionCodes != nonFunctionCodesOfRows()) {
        faults.push_back("nonFunctionCodes " + quoted(state.settings.nonFunctionCodes) +
                         " changed");
    }
    // Translates the text shown in the window into the name of the unit's row. A null pointer
    // marks an unknown text, and findUnit is then not called.
    const char* angleRow = state.settings.angleText == "DEG"   ? "deg"
                           : state.settings.angleText == "RAD" ? "rad"
                           : state.settings.angleText == "GRA" ? "grad"
                                                               : nullptr;
    if (angleRow == nullptr) {
        // The addresses are compared, not the contents: angleUnit has to point at the table's own
        // row, and an equal copy elsewhere would be reported.
        faults.push_back("angleText " + quoted(state.settings.angleText) + " is no angle unit");
    } else if (state.settings.angleUnit != &findUnit(angleRow)) {
        faults.push_back("angleUnit is not the row of " + quoted(state.settings.angleText));
    }
    const double rate = decimalReading(state.settings.rateText);
    // A NaN never equals itself, so a rate text that reads as NaN needs the second test; without
    // it a matching NaN would be reported as a fault.
    if (!(state.settings.taxRate == rate ||
          (std::isnan(rate) && std::isnan(state.settings.taxRate)))) {
        faults.push_back("taxRate is not the reading of rateText " +
                         quoted(state.settings.rateText));
    }
}

void checkToken(const Token& token, const std::string& name, std::vector<std::string>& faults) {
    // Code 0 stands for no operator and is accepted beside the codes of the table.
    const auto isCode = [](OperatorCode code) { return code == 0 || isOperatorCode(code); };
    if (!isCode(token.pendingOp) || !isCode(token.lastOp) || !isCode(token.previousOp)) {
        faults.push_back(name + " holds an operator code outside the table");
    }
    // After '+', both operators are '+' and the Token passes. After '=', the last operator is '='
    // and the pending one may be 0. A pending '+' with '*' or '=' as the last operator is a fault.
    const bool afterEquals = token.lastOp == '=' && token.pendingOp == 0;
    if (token.pendingOp != token.lastOp && !afterEquals) {
        faults.push_back(name + " waits on " + quoted(std::string(1, token.pendingOp)) +
                         " after the key " + quoted(std::string(1, token.lastOp)));
    }
}

void checkTokens(const EngineState& state, std::vector<std::string>& faults) {
    checkToken(state.calculation.currentToken, "the current Token", faults);
    // A copy, because takeFromFront removes the Token it returns and the check must leave the
    // calculator's own stack as it was. Level 1 in the messages is the front of the list.
    TokenList stack = state.calculation.parenStack;
    for (int level = 1; !stack.empty(); ++level) {
        checkToken(stack.takeFromFront(), "the Token of open group " + integerText(level), faults);
    }
    if (state.calculation.undoInner.has_value() != state.calculation.undoOuter.has_value()) {
        faults.push_back("only one of the two undo copies of ')' is kept");
    }
    if (state.calculation.undoInner)
        checkToken(*state.calculation.undoInner, "the inner undo copy", faults);
    if (state.calculation.undoOuter)
        checkToken(*state.calculation.undoOuter, "the outer undo copy", faults);
}

void checkKeyHistory(const EngineState& state, std::vector<std::string>& faults) {
    // Built once, at the first call. The degree sign is appended separately as it is a constant of
    // its own.
    static const std::string numberKeys = std::string("0123456789ABCDEF.,e-hms") + DegreeSign;
    // Parentheses and braces share this count. For "(5+(3)" it goes 1, 2, 1, so one level must be
    // on the parenthesis stack at the end.
    int depth = 0;
    for (const char key : state.calculation.keyHistory) {
        const bool written = contains(numberKeys, key) || isOperatorCode(key) ||
                             contains("(){}", key) || key == PiCode || key == ECode;
        // The sign key is refused by a test of its own, whatever the other sets contain, since its
        // press is recorded as '-'.
        if (!written || key == SignKey) {
            faults.push_back("the key history holds " + quoted(std::string(1, key)));
        }
        if (key == '(' || key == '{') ++depth;
        if (key == ')' || key == '}') {
            // Once the count is below zero it no longer tells how many groups are open, so the
            // comparison with the stack is skipped.
            if (--depth < 0) {
                faults.push_back("the key history closes a group it never opened: " +
                                 quoted(state.calculation.keyHistory));
                return;
            }
        }
    }
    if (depth != state.calculation.parenStack.count()) {
        faults.push_back("the key history leaves " + integerText(depth) + " groups open, " +
                         integerText(state.calculation.parenStack.count()) +
                         " levels are on the stack");
    }
}

void checkSecondaryResult(const EngineState& state, std::vector<std::string>& faults) {
    const double r = state.calculation.secondaryResult;
    // The sentinel must be let through before the range tests, which are meant for real remainders
    // only.
    if (r == NoSecondaryResult) return;
    // Infinity equals its own truncation, so only the isfinite test catches it. The bound itself
    // is allowed, because the lowest 32-bit integer is -2147483648.
    if (!std::isfinite(r) || r != std::trunc(r) || std::fabs(r) > 2147483648.0) {
        faults.push_back("secondaryResult is no remainder of a 32-bit division");
    }
}

// The pieces of the result field: one value, or the value and the remainder after "; ".
std::vector<std::string_view> resultPieces(std::string_view field) {
    // Splits at the first separator only; a second one would stay inside the second piece and be
    // judged with it. The pieces are views into the field's text, so that text must outlive them
    // unchanged.
    const std::size_t separator = field.find("; ");
    if (separator == std::string_view::npos) return {field};
    return {field.substr(0, separator), field.substr(separator + 2)};
}

std::optional<NumberForm> formOfAll(const EngineState& state,
                                    const std::vector<std::string_view>& pieces) {
    // One form has to fit every piece. A value in one form joined to a remainder in another is
    // rejected, even if each would pass alone.
    const auto fits = [&pieces](const NumberForm& form) {
        for (std::string_view piece : pieces) {
            if (!isFormattedIn(form, piece)) return false;
        }
        return true;
    };
    // The current form first: it is the usual one, and the search is then over at once.
    if (fits(currentForm(state))) return currentForm(state);
    for (const NumberForm& form : allNumberForms()) {
        if (fits(form)) return form;
    }
    return std::nullopt;
}

void checkResultField(HeadlessCalculator& calculator, std::vector<std::string>& faults) {
    const EngineState& state = calculator.state();
    const std::string& field = calculator.window().field(ResultField).text;
    const std::vector<std::string_view> pieces = resultPieces(field);
    const bool secondary = state.calculation.secondaryResult != NoSecondaryResult;
    // Compares two yes-or-no answers, so it catches both a remainder that is not shown and a shown
    // one that the state does not hold.
    if ((pieces.size() == 2) != secondary) {
        faults.push_back("the result field " + quoted(field) +
                         (secondary ? " lacks the remainder" : " shows a remainder there is not"));
    }
    if (!formOfAll(state, pieces)) {
        faults.push_back("the result field " + quoted(field) + " is no formatted value");
    }
}

void checkMemoryField(HeadlessCalculator& calculator, std::vector<std::string>& faults) {
    const EngineState& state = calculator.state();
    const std::string& field = calculator.window().field(MemoryField).text;
    // The register's value is known here, so it is written out and compared directly; unlike the
    // result field, no text has to be read back.
    if (formatIn(currentForm(state), state.memory) == field) return;
    for (const NumberForm& form : allNumberForms()) {
        if (formatIn(form, state.memory) == field) return;
    }
    faults.push_back("the memory field " + quoted(field) + " is not the register " +
                     quoted(formatIn(currentForm(state), state.memory)) + " in any form");
}

void checkInputState(HeadlessCalculator& calculator, std::vector<std::string>& faults) {
    const HeadlessWindow& window = calculator.window();
    // An action may close the window, and the fuzzer checks the invariants after that action too;
    // the focus is then no longer compared.
    if (window.closed()) return;
    const bool typing = calculator.state().inputState == InputState::Keyboard;
    if (typing != (window.focusedControl() == ExpressionField)) {
        faults.push_back(std::string("inputState is ") + (typing ? "" : "not ") +
                         "Keyboard while control " + integerText(window.focusedControl()) +
                         " has the focus");
    }
}

}  // namespace

const std::vector<NumberForm>& allNumberForms() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. It holds 36 forms: 14 for the bases other than 10, 20 for Normal and Finance with 0
    // to 9 decimals, and one each for Science and Sexagesimal.
    static const std::vector<NumberForm> forms = [] {
        std::vector<NumberForm> all;
        for (int base = 2; base <= 16; ++base) {
            if (base != 10) all.push_back({base, Mode::Normal, 0});
        }
        for (int decimals = 0; decimals <= 9; ++decimals) {
            all.push_back({10, Mode::Normal, decimals});
            all.push_back({10, Mode::Finance, decimals});
        }
        all.push_back({10, Mode::Science, 2});
        all.push_back({10, Mode::Sexagesimal, 2});
        return all;
    }();
    return forms;
}

std::string formatIn(const NumberForm& form, double value) {
    return formatNumber(formatOf(form), value);
}

Reading parseIn(const NumberForm& form, std::string_view text, InputState inputState) {
    // The error goes into a local variable that starts as None, so reading a text here neither
    // sees nor changes the error pending in the engine. The value counts only when the error is
    // None.
    ErrorCode error = ErrorCode::None;
    const double value =
        parseNumber(formatOf(form, inputState), std::string(text), form.base, error);
    return {value, error};
}

bool isFormattedIn(const NumberForm& form, std::string_view text) {
    const auto writes = [&](double value) { return formatIn(form, value) == text; };
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const Reading read = parseIn(form, text);
    if (read.error != ErrorCode::None) return false;
    const double v = read.value;
    // The value read back may lie one step from the one that was written. For a zero, the step
    // down gives the smallest negative double, which rounds to zero but keeps its minus sign.
    if (writes(v) || writes(std::nextafter(v, Infinity)) || writes(std::nextafter(v, -Infinity))) {
        return true;
    }
    // These values are written out and compared as text, since what their text reads back as need
    // not be the same value.
    if (writes(Infinity) || writes(-Infinity) || writes(std::nan(""))) return true;
    // Beyond 2^53 seconds the minutes and seconds of the sexagesimal form lie below a double's
    // resolution. There a text must end as the form does and read back, written again, to the
    // same twelve digits.
    const bool sexagesimal = form.base == 10 && form.mode == Mode::Sexagesimal;
    // Below the limit the exact comparisons above have the last word, and so they do in any other
    // form.
    if (!sexagesimal || !std::isfinite(v) || std::fabs(v) < ExactWholeLimit) return false;
    const bool shaped = text.front() == (v < 0 ? '-' : ' ') && text.back() == 's';
    // The tolerance is relative: at 1e16 seconds the two readings may differ by up to 10000
    // seconds.
    const Reading again = parseIn(form, formatIn(form, v));
    return shaped && again.error == ErrorCode::None &&
           std::fabs(again.value - v) <= std::fabs(v) * 1e-12;
}

std::string checkInvariants(HeadlessCalculator& calculator) {
    const EngineState& state = calculator.state();
    std::vector<std::string> faults;
    checkSettings(state, faults);
    if (state.errorCode != ErrorCode::None && state.errorCode != ErrorCode::Overflow) {
        faults.push_back("errorCode " + integerText(static_cast<int>(state.errorCode)) +
                         " is left pending");
    }
    checkTokens(state, faults);
    checkKeyHistory(state, faults);
    checkSecondaryResult(state, faults);
    checkResultField(calculator, faults);
    checkMemoryField(calculator, faults);
    checkInputState(calculator, faults);

    // Each fault ends with a line break, so the report is empty exactly when the list is, and the
    // callers' test for an empty string is enough.
    std::string report;
    for (const std::string& fault : faults) {
        report += fault + "\n";
    }
    return report;
}

}  // namespace abaquin
