// A computed value written back as an operand text, for the next operator to read with
// parseNumber in the current base and mode: the value of a closed group, or an operand that
// backspace puts back.
#pragma once

#include <string>

#include "core/engine_state.h"

namespace abaquin {

enum class OperandDigits {
    // A group's value goes on with twelve significant digits, as the scientific display writes
    // them, so that a group computes what its shown value would.
    Group,
    // An operand backspace puts back keeps sixteen, so that it reads as the value it was.
    Restored,
};

std::string operandText(const EngineState& state, double value, OperandDigits digits);

}  // namespace abaquin
