// The operator table: one constant row per operator code, holding everything the program knows
// about that operator (how it is written, where it binds, what it computes). Every other set of
// operator codes is read off these rows, so a new operator is one new row.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/engine_state.h"

namespace abaquin {

// Where an operator is written and whether it waits for a right operand.
enum class OperatorKind {
    Infix,     // between two operands ('=' and the financial operators as well)
    Prefix,    // in front of the running value, in every mode
    Function,  // in front of the running value, accepted only in SCIENCE
    Postfix,   // behind the running value
};

// A computed value and its verdict, which the caller stores together, and the remainder that
// integer division shows beside its quotient.
struct Computed {
    double value;
    ErrorCode error;
    std::optional<double> remainder = std::nullopt;
};

// The settings a computation may read besides its operands.
struct OperatorContext {
    double rate;                 // the tax rate, for %T and the financial operators
    NumberFormat format;         // angles go through their display text
    const UnitEntry* angleUnit;  // the angle unit in force
    double accumulator;          // the value in hand, which '=' leaves as it is
};

// What an operator computes from the left operand `a` and the right operand `b` (ignored by the
// operators that wrap a single value).
using Computation = Computed (*)(const OperatorContext& context, double a, double b);

struct OperatorEntry {
    OperatorCode code;
    std::string_view display;  // Windows-1252, the text written into the record
    OperatorKind kind;
    bool typed;      // accepted in a typed line of keyboard mode
    int precedence;  // binding strength in a typed line, for the infix rows
    Computation compute;
    // What a terminal user writes for the operator, sqrt(9) for 9V (ASCII; empty for the rows
    // written between their operands), and what it does, in French (Windows-1252), for the help.
    std::string_view name;
    std::string_view description;

    bool infix() const { return kind == OperatorKind::Infix; }
    bool function() const { return kind == OperatorKind::Function; }
    bool postfix() const { return kind == OperatorKind::Postfix; }
    // Prefix, function and postfix operators put braces around the value they act on.
    bool wraps() const { return !infix(); }
};

// The rows in the order they were listed, '=' first; the code strings of the state follow it.
std::span<const OperatorEntry> operatorRows();

// The row of `code`, the last listed one when two share it; a code in no row (0 included)
// yields the '=' row, so a missing operator reads as an infix one.
const OperatorEntry& lookupOperator(OperatorCode code);

// Whether `code` has a row of its own.
bool isOperatorCode(OperatorCode code);

// The codes of every row, and of the rows that are no function, in row order.
std::string operatorCodesOfRows();
std::string nonFunctionCodesOfRows();

}  // namespace abaquin
