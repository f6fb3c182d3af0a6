#include "keyboard/editing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/display.h"
#include "engine/messages.h"
#include "engine/operator_entry.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

constexpr std::string_view FunctionCodes = "!@ILTVWXclst\xE0\xE2\xE4";

void dropLast(std::string& text, std::size_t count) {
    text.erase(text.size() - std::min(count, text.size()));
}

// Removes every trailing character of `text` that occurs in `chars`.
void dropTrailingOf(std::string& text, std::string_view chars) {
    while (!text.empty() && contains(chars, text.back()))
        text.pop_back();
}

// Removes `written` from the end of `text` when the text ends with it, as the key wrote it;
// otherwise every trailing character that occurs in it. Taking the characters alone could take
// more than the key wrote: the blank of a "] " before " +%T ", the exponent letter before the
// constant e, the operator before a recalled " FF".
void dropWritten(std::string& text, std::string_view written) {
    if (text.ends_with(written)) {
        dropLast(text, written.size());
    } else {
        dropTrailingOf(text, written);
    }
}

int lastPosition(const std::string& text, char ch) {
    const std::size_t at = text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The same sixteen significant digits with no point: in the sexagesimal mode a point separates
// hours, minutes and seconds, so 0.5 seconds is written 5e-1 rather than read as 5 seconds.
std::string textWithoutPoint(double value) {
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 15);
    const std::string text(buffer.data(), written.ptr);  // "-d.ddddddddddddddde+XX"
    const std::size_t point = text.find('.');
    const std::size_t e = text.find('e');
    if (point == std::string::npos || e == std::string::npos) return text;
    std::string fraction = text.substr(point + 1, e - point - 1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    int exponent = 0;
    const char* exponentStart = text.data() + e + 1;
    if (*exponentStart == '+') ++exponentStart;
    std::from_chars(exponentStart, text.data() + text.size(), exponent);
    exponent -= static_cast<int>(fraction.size());
    std::array<char, 16> exponentBuffer{};
    const auto exponentWritten = std::to_chars(
        exponentBuffer.data(), exponentBuffer.data() + exponentBuffer.size(), exponent);
    return text.substr(0, point) + fraction + "e" +
           std::string(exponentBuffer.data(), exponentWritten.ptr);
}

// The operand as the next operator will read it back: the value in the current base and mode.
std::string operandText(const EngineState& state, double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (state.base != 10) {
        // A decimal text would be read as digits of the base; formatInBase's blank is dropped.
        std::string text = formatInBase(value, state.base);
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        return text;
    }
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, 16);
    std::string text(buffer.data(), written.ptr);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    if (state.isMode(ModeSexagesimal) && text.find('.') != std::string::npos) {
        return textWithoutPoint(value);
    }
    return text;
}

void undoDigit(EngineState& state) {
    Token& token = state.currentToken;
    dropLast(token.text, 1);
    dropLast(state.expressionText, 1);
    const double value = parseNumber(state, token.text, state.base);
    if (token.lastOp == 0) {
        token.left = value;
    } else {
        token.right = value;
    }
}

void undoConstant(EngineState& state, const std::string& constantText) {
    Token& token = state.currentToken;
    token.text.clear();
    dropWritten(state.expressionText, constantText);
    if (token.lastOp == 0) token.left = 0;
    token.right = 0;
}

void undoFunction(EngineState& state, char code, const OperatorEntry& entry) {
    std::string& text = state.expressionText;
    dropLast(text, code == '@' || code == '!' ? 2 : 1);
    const int ket = lastPosition(text, ']');
    const int start = ket < 0 ? -1 : ket + 2;

    // The opening brace of the group being undone: skip the complete groups behind it.
    std::string copy = text;
    int brace = -1;
    while (true) {
        brace = lastPosition(copy, '{');
        const int close = lastPosition(copy, '}');
        if (close <= 0 || brace >= close) break;
        copy.erase(static_cast<std::size_t>(std::max(brace, 0)));
    }
    if (start >= brace) return;

    std::string before = text.substr(0, static_cast<std::size_t>(brace));
    const std::string after = text.substr(static_cast<std::size_t>(brace) + 1);
    if (code != '@') dropWritten(before, entry.display);
    if (!before.empty() && before.back() == MiddleDot) before.back() = '(';
    text = before + after;
}

// Brings back the level that '(' put on the stack.
bool undoOpenParenthesis(EngineState& state, std::size_t written) {
    if (state.parenStack.empty()) return false;
    dropLast(state.expressionText, written);
    state.currentToken = state.parenStack.takeFromFront();
    return true;
}

// Brings back the two levels as they were before the most recent ')'. The copies serve once:
// an older ')' has none, and a used copy must not come back a second time.
bool undoCloseParenthesis(EngineState& state) {
    if (!state.undoInner || !state.undoOuter) return false;
    state.currentToken = std::move(*state.undoInner);
    state.parenStack.putAtFront(std::move(*state.undoOuter));
    state.undoInner.reset();
    state.undoOuter.reset();
    dropLast(state.expressionText, 1);
    return true;
}

}  // namespace

void backspace(EngineState& state) {
    if (state.keyHistory.empty()) return;
    if (!state.expressionText.empty() && state.expressionText.back() == EvaluationMark) return;

    Token& token = state.currentToken;
    const char key = state.keyHistory.back();
    state.keyHistory.pop_back();
    const OperatorEntry& entry = lookup(state, key);
    const bool endsWithSign = !token.text.empty() && token.text.back() == '-';
    // In the sexagesimal mode 's' is the seconds letter of the operand, which, like 'h' and
    // 'm', backspace does not take apart.
    const bool secondsLetter = state.isMode(ModeSexagesimal) && key == 's';

    bool undone = true;
    if (contains(HexDigits, key) || key == '.' || key == 'e' || (key == '-' && endsWithSign)) {
        undoDigit(state);
    } else if (key == PiCode) {
        undoConstant(state, state.piText);
    } else if (key == ECode) {
        undoConstant(state, state.eConstantText);
    } else if (key == '=') {
        // A '=' stays in the history only after a notice. It completed the calculation all the
        // same and its operands are gone from the saved pair, so, as after any '=', there is
        // nothing to undo: the key goes back and no text is removed.
        undone = false;
    } else if (entry.code == key && entry.infix) {
        dropLast(state.expressionText, entry.display.size());
        restoreOperands(state);
    } else if (contains(FunctionCodes, key) && !secondsLetter) {
        undoFunction(state, key, entry);
        restoreOperands(state);
    } else if (key == '(') {
        undone = undoOpenParenthesis(state, 2);
    } else if (key == '{') {
        // In keypad entry the group's dot has become '(' again, with the blank of " (" before
        // it; in typed entry only that blank is left.
        const std::string& text = state.expressionText;
        const bool dotRestored = text.size() >= 2 && text.compare(text.size() - 2, 2, " (") == 0;
        undone = undoOpenParenthesis(state, dotRestored ? 2 : 1);
    } else if (key == ')' || key == '}') {
        undone = undoCloseParenthesis(state);
    } else {
        undone = false;
    }
    if (!undone) state.keyHistory += key;
    showExpression(state, state.expressionText);
}

void restoreOperands(EngineState& state) {
    Token& token = state.currentToken;
    if (token.previousOp == '=') {
        // The key continued from a result and applied nothing, so the saved pair still holds
        // the operands of the '=' before it: the result it continued from is put back instead.
        showResult(state, token.result);
        token.pendingOp = 0;
        token.lastOp = '=';
        token.previousOp = 0;
        token.text.clear();
        return;
    }
    const OperatorEntry& entry = lookup(state, token.previousOp);
    token.pendingOp = token.previousOp;
    token.lastOp = token.previousOp;
    showResult(state, token.result);
    const double value = entry.infix && token.previousOp != 0 ? token.savedRight : token.savedLeft;
    token.previousOp = 0;
    token.left = token.savedLeft;
    token.right = token.savedRight;
    token.text = operandText(state, value);
}

void clearEntry(EngineState& state) {
    startNewCalculation(state);
    if (state.display.expressionFieldLength() > 0) {
        if (!state.expressionText.empty()) state.expressionText += "\r\n";
        if (state.inputState == InputState::KeyboardLeft) {
            state.display.writeExpressionField(state.expressionText);
            state.display.focusExpressionField();
            state.inputState = InputState::Keyboard;
        } else {
            showExpression(state, state.expressionText);
        }
    }
    showStatus(state, message(state.inputState == InputState::Keyboard ? 110 : 109));
}

void clearAll(EngineState& state) {
    startNewCalculation(state);
    state.memory = 0;
    state.expressionText.clear();
    showExpression(state, state.expressionText);
    setSelectorText(state, RateSelector, state.rateText);
    setSelectorText(state, DecimalsSelector, state.decimalsText);
    setSelectorText(state, BaseSelector, state.baseText);
    setSelectorText(state, ModeSelector, state.modeText);
    state.leftUnitText = "kg";
    state.rightUnitText = "lb";
    setSelectorText(state, LeftUnitList, state.leftUnitText);
    setSelectorText(state, RightUnitList, state.rightUnitText);
    setSelectorText(state, AngleSelector, state.angleText);
    showMemory(state, state.memory);
    showStatus(state, message(108));
}

void changeSign(EngineState& state) {
    std::string& text = state.currentToken.text;
    dropWritten(state.expressionText, text);
    if (!text.empty() && text.front() == '-') {
        text.erase(0, text.find_first_not_of('-'));
    } else {
        text.erase(0, std::min(text.find_first_not_of('+'), text.size()));
        text.insert(0, 1, '-');
    }
    state.expressionText += text;
    showExpression(state, state.expressionText);
    showStatus(state, message(109));
}

}  // namespace abaquin
