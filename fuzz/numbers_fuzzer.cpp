// libFuzzer target: formatting and reading of numbers in every mode, base and number of decimals.
//
// Input: one byte for the form (its value modulo 4 the mode; in NORMAL, the base 2 + (byte / 4)
// modulo 15), one byte for the decimals (modulo 10) and the input state ((byte / 10) modulo 3),
// eight bytes of a double, and the rest as a text. Three values are written in the form: the
// double, the text read as a decimal number, and the text read in the form. Each written text
// must have the shape of its form and read back to the value the display promises:
//   - fixed decimals (NORMAL, FINANCE): within half a unit of the last decimal;
//   - SCIENCE: the same value to 15 significant digits;
//   - sexagesimal: the same number of seconds to the thousandth while whole seconds are exact
//     in a double, and to 12 significant digits beyond;
//   - other bases: exactly the integer part, which a double always holds;
//   - an infinity or NaN: the same infinity, or a NaN.
// Reading any text must give no error other than an Overflow, and 0 with it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "fuzz/invariants.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"

namespace abaquin {
namespace {

constexpr double ExactWholeLimit = 9007199254740992.0;  // 2^53

std::string modeName(Mode mode) {
    return cp1252ToUtf8(modeText(mode));
}

// The bits of a double in hexadecimal, so that a failing value can be rebuilt exactly.
std::string bitsOf(double value) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    std::string hex(16, '0');
    for (std::size_t i = 16; i-- > 0; raw >>= 4) {
        hex[i] = HexDigits[raw & 0xF];
    }
    return hex;
}

[[noreturn]] void fail(const NumberForm& form, double value, const std::string& text,
                       const std::string& why) {
    const std::string line = "base " + integerText(form.base) + ", " + modeName(form.mode) + ", " +
                             integerText(form.decimals) + " decimals: the double 0x" +
                             bitsOf(value) + " is written \"" + cp1252ToUtf8(text) + "\": " + why;
    std::fprintf(stderr, "\n%s\n", line.c_str());
    __builtin_trap();
}

// The distance from |x| to the next double towards zero; the smallest step at zero.
double ulp(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude == 0) return std::numeric_limits<double>::denorm_min();
    return magnitude - std::nextafter(magnitude, 0.0);
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

std::size_t digitRun(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// -d,ddd,ddd.dd: groups of three after the first, exactly `decimals` digits after the point.
bool isFixedShaped(std::string_view text, int decimals, bool negative) {
    std::size_t at = 0;
    if (negative) {
        if (text.empty() || text[0] != '-') return false;
        at = 1;
    }
    const std::size_t lead = digitRun(text, at);
    if (lead < 1 || lead > 3 || (lead > 1 && text[at] == '0')) return false;
    at += lead;
    while (at < text.size() && text[at] == ',') {
        if (digitRun(text, at + 1) != 3) return false;
        at += 4;
    }
    if (decimals == 0) return at == text.size();
    if (at >= text.size() || text[at] != '.') return false;
    return digitRun(text, at + 1) == static_cast<std::size_t>(decimals) &&
           at + 1 + static_cast<std::size_t>(decimals) == text.size();
}

// -d.ddde+DDD, -ddd.ddd, or fifteen or sixteen digits without a point.
bool isScienceShaped(std::string_view text, bool negative) {
    std::size_t at = 0;
    if (negative) {
        if (text.empty() || text[0] != '-') return false;
        at = 1;
    }
    const std::size_t whole = digitRun(text, at);
    if (whole == 0) return false;
    at += whole;
    if (at == text.size()) return whole == 15 || whole == 16;
    if (text[at] != '.') return false;
    at += 1 + digitRun(text, at + 1);
    if (at == text.size()) return true;
    const bool exponent = whole == 1 && at + 5 == text.size() && text[at] == 'e' &&
                          (text[at + 1] == '+' || text[at + 1] == '-') &&
                          digitRun(text, at + 2) == 3;
    return exponent;
}

// " 1h/° 2mn 5.25s": a blank or '-', hours only with minutes, minutes and seconds below 60,
// at most three decimals of a second.
bool isSexagesimalShaped(std::string_view text, bool negative) {
    if (text.empty() || text[0] != (negative ? '-' : ' ')) return false;
    std::size_t at = 1;
    const std::string hoursMark = std::string("h/") + DegreeSign + " ";
    const auto below60 = [&text](std::size_t start, std::size_t length) {
        if (length == 1) return true;
        return length == 2 && text[start] >= '1' && text[start] <= '5';
    };
    std::size_t run = digitRun(text, at);
    if (text.substr(at + run, hoursMark.size()) == hoursMark) {
        if (run == 0) return false;
        at += run + hoursMark.size();
        run = digitRun(text, at);
        if (text.substr(at + run, 3) != "mn ") return false;
    }
    if (text.substr(at + run, 3) == "mn ") {
        if (!below60(at, run)) return false;
        at += run + 3;
        run = digitRun(text, at);
    }
    if (!below60(at, run)) return false;
    at += run;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digitRun(text, at + 1);
        if (fraction < 1 || fraction > 3 || text[at + fraction] == '0') return false;
        at += 1 + fraction;
    }
    return at + 1 == text.size() && text[at] == 's';
}

bool isBaseShaped(std::string_view text, int base, bool negative) {
    if (text.size() < 2 || text[0] != (negative ? '-' : ' ')) return false;
    const std::string_view digits = text.substr(1);
    if (digits.size() > 1 && digits[0] == '0') return false;
    return digits.find_first_not_of(HexDigits.substr(0, static_cast<std::size_t>(base))) ==
           std::string_view::npos;
}

void checkNonFinite(const NumberForm& form, double value, const std::string& text) {
    const Reading read = parseIn(form, text);
    const bool same = std::isnan(value) ? std::isnan(read.value) : read.value == value;
    if (!same || read.error != ErrorCode::None) fail(form, value, text, "does not read back");
}

void checkWritten(const NumberForm& form, double value) {
    const std::string text = formatIn(form, value);
    if (text.empty()) fail(form, value, text, "nothing is written");
    if (!std::isfinite(value)) {
        checkNonFinite(form, value, text);
        return;
    }
    const Reading read = parseIn(form, text);
    if (read.error != ErrorCode::None) fail(form, value, text, "the reading reports an error");
    const double back = read.value;
    const bool negative = value < 0;

    if (form.base != 10) {
        if (!isBaseShaped(text, form.base, negative)) fail(form, value, text, "malformed");
        if (back != std::trunc(value)) {
            fail(form, value, text, "does not read back as the integer part");
        }
        return;
    }
    if (form.mode == Mode::Normal || form.mode == Mode::Finance) {
        if (!isFixedShaped(text, form.decimals, negative)) fail(form, value, text, "malformed");
        const double halfUnit = 0.5 * std::pow(10.0, -form.decimals);
        if (std::fabs(back - value) > halfUnit + ulp(value) + ulp(back)) {
            fail(form, value, text, "reads back beyond half a unit of the last decimal");
        }
        return;
    }
    if (form.mode == Mode::Science) {
        if (!isScienceShaped(text, negative)) fail(form, value, text, "malformed");
        const int exponent = decimalDigits(std::fabs(value), 17).exponent;
        const double halfUnit = 0.5 * std::pow(10.0, exponent - 14);
        if (std::fabs(back - value) > halfUnit + ulp(value) + ulp(back)) {
            fail(form, value, text, "reads back beyond 15 significant digits");
        }
        return;
    }
    if (!isSexagesimalShaped(text, negative)) fail(form, value, text, "malformed");
    const double magnitude = std::fabs(value);
    const double tolerance =
        magnitude < ExactWholeLimit ? 0.001 + 8 * ulp(value) : magnitude * 1e-12;
    if (std::fabs(back - value) > tolerance) {
        fail(form, value, text, "reads back as another number of seconds");
    }
}

void checkRead(const NumberForm& form, std::string_view text, InputState inputState) {
    const Reading read = parseIn(form, text, inputState);
    const bool overflow = read.error == ErrorCode::Overflow;
    if ((read.error != ErrorCode::None && !overflow) || (overflow && read.value != 0)) {
        fail(form, read.value, std::string(text), "reading this text reports an error");
    }
    checkWritten(form, read.value);
}

}  // namespace
}  // namespace abaquin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace abaquin;
    if (size < 2) return 0;
    static constexpr Mode Modes[] = {Mode::Normal, Mode::Finance, Mode::Science, Mode::Sexagesimal};
    NumberForm form;
    form.mode = Modes[data[0] % 4];
    form.base = form.mode == Mode::Normal ? 2 + (data[0] / 4) % 15 : 10;
    form.decimals = data[1] % 10;
    const auto inputState = static_cast<InputState>(1 + (data[1] / 10) % 3);

    double value = 0;
    const std::size_t valueBytes = std::min<std::size_t>(size - 2, sizeof value);
    std::memcpy(&value, data + 2, valueBytes);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2 + valueBytes,
                                size - 2 - valueBytes);

    checkWritten(form, value);
    checkWritten(form, decimalReading(text));
    checkRead(form, text, inputState);
    return 0;
}
