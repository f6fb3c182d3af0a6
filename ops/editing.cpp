#include "ops/editing.h"

#include <algorithm>

#include "core/messages.h"
#include "numbers/operators.h"
#include "numbers/parsing.h"
#include "ops/operand_text.h"
#include "ops/operator_entry.h"
#include "ops/output.h"
#include "ops/record_scan.h"

namespace abaquin {
namespace {

void dropLast(std::string& text, std::size_t count) {
    text.erase(text.size() - std::min(count, text.size()));
}

// Where `written` begins when it ends text[0, end), as the key wrote it; otherwise where the
// trailing characters of text[0, end) that occur in it begin. Taking the characters alone could
// take more than the key wrote: the blank of a "] " before " +%T ", the exponent letter before
// the constant e, the operator before a recalled " FF".
std::size_t writtenStart(const std::string& text, std::size_t end, std::string_view written) {
    if (std::string_view(text).substr(0, end).ends_with(written)) return end - written.size();
    while (end > 0 && contains(written, text[end - 1]))
        --end;
    return end;
}

// Removes what a key wrote at the end of the record (see writtenStart).
void dropWritten(ExpressionRecord& record, std::string_view written) {
    record.erase(writtenStart(record.text(), record.size(), written));
}

void undoDigit(EngineState& state) {
    Token& token = state.calculation.currentToken;
    dropLast(token.text, 1);
    state.calculation.expressionText.dropLast(1);
    const double value =
        parseNumber(state.numberFormat(), token.text, state.settings.base, state.errorCode);
    if (token.lastOp == 0) {
        token.left = value;
    } else {
        token.right = value;
    }
}

void undoConstant(EngineState& state, const std::string& constantText) {
    Token& token = state.calculation.currentToken;
    token.text.clear();
    dropWritten(state.calculation.expressionText, constantText);
    if (token.lastOp == 0) token.left = 0;
    token.right = 0;
}

// Takes back what a prefix, function or postfix operator wrote around the running value.
void undoWrapping(EngineState& state, const OperatorEntry& entry) {
    ExpressionRecord& record = state.calculation.expressionText;
    // Behind the value stand the closing brace and, for a postfix operator, its caption.
    record.dropLast(entry.postfix() ? entry.display.size() + 1 : 1);
    const std::string& text = record.text();
    const int ket = lastPosition(text, ']');
    const int start = ket < 0 ? -1 : ket + 2;

    // The opening brace of the group being undone; one at or before the start does not count.
    const int brace = innermostOpen(text, '{', '}', start + 1);
    if (start >= brace) return;

    const std::size_t braceAt = static_cast<std::size_t>(brace);
    const std::size_t from = entry.postfix() ? braceAt : writtenStart(text, braceAt, entry.display);
    if (from > 0 && text[from - 1] == MiddleDot) record.setChar(from - 1, '(');
    record.erase(from, braceAt + 1 - from);
}

// Brings back the level that '(' put on the stack.
bool undoOpenParenthesis(EngineState& state, std::size_t written) {
    if (state.calculation.parenStack.empty()) return false;
    state.calculation.expressionText.dropLast(written);
    state.calculation.currentToken = state.calculation.parenStack.takeFromFront();
    return true;
}

// Brings back the two levels as they were before the most recent ')'. The copies serve once:
// an older ')' has none, and a used copy must not come back a second time.
bool undoCloseParenthesis(EngineState& state) {
    if (!state.calculation.undoInner || !state.calculation.undoOuter) return false;
    state.calculation.currentToken = std::move(*state.calculation.undoInner);
    state.calculation.parenStack.putAtFront(std::move(*state.calculation.undoOuter));
    state.calculation.undoInner.reset();
    state.calculation.undoOuter.reset();
    state.calculation.expressionText.dropLast(1);
    return true;
}

}  // namespace

void backspace(EngineState& state) {
    if (state.calculation.keyHistory.empty()) return;
    if (!state.calculation.expressionText.empty() &&
        state.calculation.expressionText.back() == EvaluationMark)
        return;

    Token& token = state.calculation.currentToken;
    const char key = state.calculation.keyHistory.back();
    state.calculation.keyHistory.pop_back();
    const OperatorEntry& entry = lookupOperator(key);
    const bool endsWithSign = !token.text.empty() && token.text.back() == '-';
    // In the sexagesimal mode 's' is the seconds letter of the operand, which, like 'h' and
    // 'm', backspace does not take apart.
    const bool secondsLetter = state.settings.mode == Mode::Sexagesimal && key == 's';

    bool undone = true;
    if (contains(HexDigits, key) || key == '.' || key == 'e' || (key == '-' && endsWithSign)) {
        undoDigit(state);
    } else if (key == PiCode) {
        undoConstant(state, state.settings.piText);
    } else if (key == ECode) {
        undoConstant(state, state.settings.eConstantText);
    } else if (key == '=') {
        // A '=' stays in the history only after a notice. It completed the calculation all the
        // same and its operands are gone from the saved pair, so, as after any '=', there is
        // nothing to undo: the key goes back and no text is removed.
        undone = false;
    } else if (entry.code == key && entry.infix()) {
        state.calculation.expressionText.dropLast(entry.display.size());
        restoreOperands(state);
    } else if (entry.code == key && entry.wraps() && !secondsLetter) {
        undoWrapping(state, entry);
        restoreOperands(state);
    } else if (key == '(') {
        undone = undoOpenParenthesis(state, 2);
    } else if (key == '{') {
        // In keypad entry the group's dot has become '(' again, with the blank of " (" before
        // it; in typed entry only that blank is left.
        const std::string& text = state.calculation.expressionText.text();
        const bool dotRestored = text.size() >= 2 && text.compare(text.size() - 2, 2, " (") == 0;
        undone = undoOpenParenthesis(state, dotRestored ? 2 : 1);
    } else if (key == ')' || key == '}') {
        undone = undoCloseParenthesis(state);
    } else {
        undone = false;
    }
    if (!undone) state.calculation.keyHistory += key;
    showExpression(state);
}

void restoreOperands(EngineState& state) {
    Token& token = state.calculation.currentToken;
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
    const OperatorEntry& entry = lookupOperator(token.previousOp);
    token.pendingOp = token.previousOp;
    token.lastOp = token.previousOp;
    showResult(state, token.result);
    const double value =
        entry.infix() && token.previousOp != 0 ? token.savedRight : token.savedLeft;
    token.previousOp = 0;
    token.left = token.savedLeft;
    token.right = token.savedRight;
    token.text = operandText(state, value, OperandDigits::Restored);
}

void clearEntry(EngineState& state, bool fieldHoldsText) {
    startNewCalculation(state);
    if (fieldHoldsText) {
        if (!state.calculation.expressionText.empty()) state.calculation.expressionText += "\r\n";
        if (state.inputState == InputState::KeyboardLeft) {
            state.display.writeExpressionField(state.calculation.expressionText.text());
            state.display.focusExpressionField();
            state.inputState = InputState::Keyboard;
        } else {
            showExpression(state);
        }
    }
    showStatus(state, message(state.inputState == InputState::Keyboard ? MessageId::KeyboardMode
                                                                       : MessageId::ButtonsMode));
}

void restoreRecord(EngineState& state, std::string record) {
    // A tape that already ends on a new line gets no second one: a window killed and restored
    // again and again must not grow its record.
    const bool lineOpen = !record.empty() && !record.ends_with('\n');
    // Copied from a named empty state: GCC 12 at -O3 takes a temporary's strings for
    // uninitialised and warns.
    static const Calculation fresh;
    state.calculation = fresh;
    state.accumulator = 0;
    state.errorCode = ErrorCode::None;
    // The field is rewritten from the record, never left holding a line typed before.
    if (state.inputState == InputState::KeyboardLeft) state.inputState = InputState::Buttons;
    if (lineOpen) {
        state.calculation.expressionText.assign(std::move(record));
        clearEntry(state, true);
        return;
    }
    startNewCalculation(state);
    state.calculation.expressionText.assign(std::move(record));
    showExpression(state);
    showStatus(state, message(state.inputState == InputState::Keyboard ? MessageId::KeyboardMode
                                                                       : MessageId::ButtonsMode));
}

void clearAll(EngineState& state) {
    startNewCalculation(state);
    state.memory = 0;
    state.calculation.expressionText.clear();
    showExpression(state);
    setSelectorText(state, RateSelector, state.settings.rateText);
    setSelectorText(state, DecimalsSelector, state.settings.decimalsText);
    setSelectorText(state, BaseSelector, state.settings.baseText);
    setSelectorText(state, ModeSelector, std::string(modeText(state.settings.mode)));
    state.settings.leftUnitText = "kg";
    state.settings.rightUnitText = "lb";
    setSelectorText(state, LeftUnitList, state.settings.leftUnitText);
    setSelectorText(state, RightUnitList, state.settings.rightUnitText);
    setSelectorText(state, AngleSelector, state.settings.angleText);
    showMemory(state, state.memory);
    showStatus(state, message(MessageId::Version));
}

void changeSign(EngineState& state) {
    std::string& text = state.calculation.currentToken.text;
    dropWritten(state.calculation.expressionText, text);
    if (!text.empty() && text.front() == '-') {
        text.erase(0, text.find_first_not_of('-'));
    } else {
        text.erase(0, std::min(text.find_first_not_of('+'), text.size()));
        text.insert(0, 1, '-');
    }
    state.calculation.expressionText += text;
    showExpression(state);
    showStatus(state, message(MessageId::ButtonsMode));
}

}  // namespace abaquin
