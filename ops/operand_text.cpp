#include "ops/operand_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numbers/formatting.h"

namespace abaquin {
namespace {

// A finite value rounded to 12 significant digits: the digits without trailing zeros and the
// decimal exponent of the first one.
struct SignificantDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double value) {
    const DecimalDigits rounded = decimalDigits(std::fabs(value), 12);
    SignificantDigits result{std::signbit(value), rounded.digits, rounded.exponent};
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

// Twelve significant digits, positional from 0.1 to below 10^12, exponent notation elsewhere;
// the point always stays, as the scientific display writes it.
std::string groupDecimalText(double value) {
    const SignificantDigits parts = significantDigits(value);
    const std::string sign = parts.negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 0.1 && magnitude < 1e12)) {
        if (parts.exponent < 0) {
            return sign + "0." + std::string(static_cast<std::size_t>(-parts.exponent - 1), '0') +
                   parts.digits;
        }
        const std::size_t integerLength = static_cast<std::size_t>(parts.exponent) + 1;
        std::string digits = parts.digits;
        if (digits.size() < integerLength) digits.append(integerLength - digits.size(), '0');
        return sign + digits.substr(0, integerLength) + "." + digits.substr(integerLength);
    }
    std::string exponent = integerText(std::abs(parts.exponent));
    if (exponent.size() < 3) exponent.insert(0, 3 - exponent.size(), '0');
    return sign + parts.digits.substr(0, 1) + "." + parts.digits.substr(1) + "e" +
           (parts.exponent < 0 ? "-" : "+") + exponent;
}

// In the sexagesimal mode a point separates hours, minutes and seconds, so the value is written
// without one: whole numbers as plain digits, others as integer digits with an exponent.
std::string groupSexagesimalText(double value) {
    const SignificantDigits parts = significantDigits(value);
    const std::string sign = parts.negative ? "-" : "";
    const int fractionDigits = static_cast<int>(parts.digits.size()) - 1 - parts.exponent;
    if (fractionDigits <= 0 && parts.exponent < 12) {
        return sign + parts.digits + std::string(static_cast<std::size_t>(-fractionDigits), '0');
    }
    return sign + parts.digits + "e" + integerText(-fractionDigits);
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

// Sixteen significant digits, the shortest way to_chars writes them, without a trailing point.
std::string restoredText(const EngineState& state, double value) {
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, 16);
    std::string text(buffer.data(), written.ptr);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    if (state.settings.mode == Mode::Sexagesimal && text.find('.') != std::string::npos) {
        return textWithoutPoint(value);
    }
    return text;
}

// A decimal text would be read as digits of the base. A group's text keeps the blank that
// formatInBase puts before a positive value; an operand put back by backspace does not.
std::string textInBase(const EngineState& state, double value, OperandDigits digits) {
    std::string text = formatInBase(value, state.settings.base);
    if (digits == OperandDigits::Restored && !text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

std::string operandText(const EngineState& state, double value, OperandDigits digits) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    // Only NORMAL has other bases, so the sexagesimal forms below are always decimal.
    if (state.settings.base != 10) return textInBase(state, value, digits);
    if (digits == OperandDigits::Restored) return restoredText(state, value);
    if (state.settings.mode == Mode::Sexagesimal) return groupSexagesimalText(value);
    return groupDecimalText(value);
}

}  // namespace abaquin
