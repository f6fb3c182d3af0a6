// The state of the calculator: one EngineState per window, passed explicitly to every operation.
//
// Data flows one way. A front end (the Qt window or abaquin-cli) turns what the user did into an
// event on a control number; the event table (ui/event_table.h) maps it to one operation of ops/;
// the operation changes this EngineState and writes to the window only through the Display
// interface (core/display.h), which the front end implements. Nothing below ui/ knows which front
// end is attached.
//
// All texts here are Windows-1252 bytes; core/codepage.h converts them at the edges.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/expression_record.h"
#include "core/settings.h"
#include "core/unit_table.h"

namespace abaquin {

class Display;

// Key and text codes that are bytes above 127 in Windows-1252.
inline constexpr char SignKey = '\xAD';         // the sign key "–"
inline constexpr char PiCode = '\xB6';          // '¶', the constant pi
inline constexpr char ECode = '\xA7';           // '§', the constant e
inline constexpr char EvaluationMark = '\xB4';  // '´', where an intermediate result was computed
inline constexpr char MiddleDot = '\xB7';       // '·', stands for a parenthesis around a function
inline constexpr char DegreeSign = '\xB0';      // '°'
inline constexpr char ArcCosCode = '\xE0';      // 'à'
inline constexpr char ArcSinCode = '\xE2';      // 'â'
inline constexpr char ArcTanCode = '\xE4';      // 'ä'

using OperatorCode = char;  // 0 means no operator

enum class ErrorCode : int {
    None = 0,
    SqrtOfNegative = 10,
    DivisionByZero = 12,
    InvalidOperator = 13,
    NegativeOperand = 14,
    LogOfNegative = 15,
    SinCosRange = 16,
    Overflow = 17,
    ScienceOnly = 18,
    OpenParenthesis = 19,
    PrecisionNotice = 20,
};

enum class InputState : int { Keyboard = 1, Buttons = 2, KeyboardLeft = 3 };

inline constexpr double NoSecondaryResult = -111111111111.0;

// One level of the calculation: the operand being typed and the operator waiting for it.
struct Token {
    std::string text;
    double left = 0;
    double right = 0;
    double savedLeft = 0;
    double savedRight = 0;
    double result = 0;
    OperatorCode pendingOp = 0;
    OperatorCode lastOp = 0;
    OperatorCode previousOp = 0;

    void reset() { *this = Token{}; }
};

// The parenthesis stack: the front is the most recently opened level. Tokens are held by value,
// so a level taken off the stack belongs to the caller and can never be shared with another.
class TokenList {
  public:
    void putAtFront(Token token) { tokens_.push_front(std::move(token)); }
    Token takeFromFront();  // the list must not be empty
    void clear() { tokens_.clear(); }
    int count() const { return static_cast<int>(tokens_.size()); }
    bool empty() const { return tokens_.empty(); }

  private:
    std::deque<Token> tokens_;
};

// Character classes that no setting changes; those that follow the mode and the base are in
// core/settings.h.
inline constexpr std::string_view ConstantChars = "\xB6\xA7";

bool contains(std::string_view charClass, char ch);

// What the selectors chose, and what follows from it: the character classes that decide which
// keys are accepted, recomputed in one place (core/settings.h) whenever the mode or base changes.
struct Settings {
    Mode mode = Mode::Normal;
    int base = 10;
    std::string baseText = "10";
    int decimals = 2;
    std::string decimalsText = "2";
    double taxRate = 8.25;
    std::string rateText = "8.25";
    std::string angleText = "DEG";
    const UnitEntry* angleUnit = &findUnit("deg");
    std::string leftUnitText = "10";
    std::string rightUnitText = "10";
    std::string piText = std::string(1, PiCode);
    std::string eConstantText = "e";

    // Recomputed from the mode and the base by chooseMode and chooseBase (core/settings.h).
    std::string numberChars = std::string(DefaultNumberChars);
    std::string validDigits = "0123456789";
    // Filled from the operator rows (numbers/operators.h) at set-up.
    std::string operatorCodes;
    std::string nonFunctionCodes;
};

// The calculation being built and its record. A copy of it is where a typed line started: putting
// it back takes the line back whole.
struct Calculation {
    ExpressionRecord expressionText;
    int expressionMark = 0;
    Token currentToken;
    TokenList parenStack;
    std::optional<Token> undoInner;
    std::optional<Token> undoOuter;
    std::string keyHistory;
    double secondaryResult = NoSecondaryResult;
    // The keys of a keypad calculation still open when the expression field took the focus, as
    // the record writes them after its last mark: the typed line goes on from them, and they
    // are in the calculation already. Empty when the typed line starts a calculation of its own.
    std::string keypadPart;
};

struct EngineState {
    explicit EngineState(Display& output) : display(output) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    Display& display;

    InputState inputState = InputState::Buttons;
    Settings settings;
    Calculation calculation;
    // The value and the verdict of the last computation.
    double accumulator = 0;
    ErrorCode errorCode = ErrorCode::None;
    double memory = 0;

    // How numbers are written and read with the settings in force.
    NumberFormat numberFormat() const {
        return {settings.base, settings.decimals, notationOf(settings.mode),
                inputState != InputState::Buttons};
    }
};

}  // namespace abaquin
