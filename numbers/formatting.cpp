#include "numbers/formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace abaquin {

namespace {

// The digits after the point of the sexagesimal seconds: enough for thousandths, no more, so a
// product like 0.1 x 3 does not show its binary noise.
constexpr int SecondsDecimals = 3;

// Carries seconds to minutes and minutes to hours: the double nearest to 1/60, multiplied rather
// than divided so the fields match the way the reading builds the value.
constexpr double OneSixtieth = 0.016666666666666666;

// |v| written as 17 significant digits d0 d1 ... d16, the first one standing for 10^exponent.
// Every base-10 form rounds this one expansion, so all of them agree on the digits they show.
using Expansion = DecimalDigits;

Expansion expand(double magnitude) {
    return decimalDigits(magnitude, 17);
}

// The first `count` digits of the expansion, rounded half away from zero on the digit that
// follows them; digits beyond the seventeenth are zeros. The result may be one digit longer
// after a carry (99.99 -> 100.0), and is empty when nothing is kept and nothing carries.
std::string roundedDigits(const Expansion& expansion, int count) {
    const int available = static_cast<int>(expansion.digits.size());
    std::string digits;
    if (count > 0) {
        digits = expansion.digits.substr(0, static_cast<std::size_t>(std::min(count, available)));
        if (count > available) digits.append(static_cast<std::size_t>(count - available), '0');
    }
    const bool roundUp =
        count >= 0 && count < available && expansion.digits[static_cast<std::size_t>(count)] >= '5';
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    return digits;
}

std::string withoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

std::string grouped(const std::string& integerDigits, char separator) {
    std::string text;
    const std::size_t length = integerDigits.size();
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) text += separator;
        text += integerDigits[i];
    }
    return text;
}

// Exact decimal digits of a whole number held in a double, however large.
std::string wholeDigits(double whole) {
    char buffer[400];  // the largest double has 309 digits
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, written.ptr);
}

// The word for a value that is not finite in the forms that give every value a sign column: a
// positive one gets the blank there too.
std::string signColumnNonFiniteText(double v) {
    std::string text = v < 0 ? "" : " ";
    text += nonFiniteText(v);
    return text;
}

std::string fixedForm(double v, int decimals) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    const Expansion expansion = expand(std::fabs(v));
    // The digits of |v| x 10^decimals, rounded to a whole number.
    std::string digits = roundedDigits(expansion, expansion.exponent + decimals + 1);
    const auto fractionLength = static_cast<std::size_t>(decimals);
    if (digits.size() < fractionLength + 1) {
        digits.insert(0, fractionLength + 1 - digits.size(), '0');
    }
    const std::size_t integerLength = digits.size() - fractionLength;
    std::string text = v < 0 ? "-" : "";
    text += grouped(withoutLeadingZeros(digits.substr(0, integerLength)), GroupSeparator);
    if (decimals > 0) {
        text += DecimalPoint;
        text.append(digits, integerLength);
    }
    return text;
}

std::string scientificForm(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    constexpr int Significant = 15;
    const Expansion expansion = expand(std::fabs(v));
    // The notation is chosen on the exponent of the expansion, before rounding: 999999999999999.9
    // stays positional and rounds to sixteen integer digits, 0.09999999999999999 stays in
    // exponent form as 1.e-001.
    int exponent = expansion.exponent;
    std::string digits = roundedDigits(expansion, Significant);
    std::string text = v < 0 ? "-" : "";
    if (exponent < -1 || exponent > 14) {
        // A carry (9.99...e20 to 1.e+021) moves the first digit to the next power of ten.
        if (digits.size() > static_cast<std::size_t>(Significant)) {
            digits.pop_back();
            ++exponent;
        }
        std::string fraction = digits.substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        const int absolute = exponent < 0 ? -exponent : exponent;
        std::string exponentDigits = std::to_string(absolute);
        exponentDigits.insert(0, 3 - std::min<std::size_t>(3, exponentDigits.size()), '0');
        text += digits.substr(0, 1) + "." + fraction + "e" + (exponent < 0 ? "-" : "+") +
                exponentDigits;
        return text;
    }
    // Fifteen significant digits are 14 - exponent decimals; a carry adds an integer digit.
    const auto decimals = static_cast<std::size_t>(14 - exponent);
    if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::size_t integerLength = digits.size() - decimals;
    text += digits.substr(0, integerLength);
    if (decimals == 0) return text;  // no decimals: no point
    std::string fraction = digits.substr(integerLength);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return text + "." + fraction;
}

// The fraction of a second (0 < fraction < 1) as ".ddd", rounded to thousandths with trailing
// zeros dropped. A fraction that rounds to nothing is not written; one that would round up to a
// whole second shows as .999, because the whole seconds beside it are already counted.
std::string secondsFraction(double fraction) {
    const Expansion expansion = expand(fraction);
    std::string digits = roundedDigits(expansion, expansion.exponent + SecondsDecimals + 1);
    const auto width = static_cast<std::size_t>(SecondsDecimals);
    if (digits.size() > width) return std::string(DecimalPoint) + std::string(width, '9');
    digits.insert(0, width - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits.empty() ? "" : std::string(DecimalPoint) + digits;
}

std::string sixtiethsDigits(double whole) {
    return std::to_string(static_cast<int>(std::fmod(whole, 60.0)));
}

std::string sexagesimalForm(double v) {
    const std::string sign = v < 0 ? "-" : " ";
    // The blank a positive value gets here goes before the word too.
    if (!std::isfinite(v)) return signColumnNonFiniteText(v);
    double x = std::fabs(v);
    const double seconds = std::floor(x);
    std::string piece = sixtiethsDigits(seconds);
    if (x != seconds) piece += secondsFraction(x - seconds);
    piece += "s";
    x *= OneSixtieth;
    if (x >= 1) {
        piece = sixtiethsDigits(std::floor(x)) + "mn " + piece;
        x *= OneSixtieth;
        if (x >= 1) piece = wholeDigits(std::floor(x)) + "h/\xB0 " + piece;
    }
    return sign + piece;
}

// A whole number held in a double as 32-bit limbs, least significant first: exact for every
// magnitude a double can hold, which repeated division in doubles is not (2^60 / 10 has no
// exact double).
std::vector<std::uint32_t> limbsOf(double whole) {
    std::vector<std::uint32_t> limbs;
    if (whole < 1) return limbs;
    int exponent = 0;
    const double mantissa = std::frexp(whole, &exponent);  // whole = mantissa x 2^exponent
    // 0.5 <= mantissa < 1, so this is below 2^53 and whole.
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    if (exponent < 0) {
        bits >>= -exponent;  // whole is a whole number, so only zero bits go
        exponent = 0;
    }
    limbs.assign(static_cast<std::size_t>(exponent / 32), 0);
    const int shift = exponent % 32;
    const std::uint64_t low = bits << shift;
    const std::uint64_t high = shift == 0 ? 0 : bits >> (64 - shift);
    limbs.push_back(static_cast<std::uint32_t>(low));
    limbs.push_back(static_cast<std::uint32_t>(low >> 32));
    limbs.push_back(static_cast<std::uint32_t>(high));
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
    return limbs;
}

}  // namespace

std::string nonFiniteText(double v) {
    if (std::isnan(v)) return std::string(UndefinedWord);
    std::string text = v < 0 ? "-" : "";
    text += InfinityWord;
    return text;
}

std::string withoutGrouping(std::string_view shown) {
    std::string plain;
    for (const char ch : shown) {
        if (ch != GroupSeparator) plain += ch;
    }
    const std::size_t first = plain.find_first_not_of(' ');
    const std::size_t last = plain.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first, last - first + 1);
}

std::string integerText(long long value) {
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, written.ptr);
}

DecimalDigits decimalDigits(double magnitude, int count) {
    // "d.dddddddddddddddde+XXX" is at most 24 characters.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, std::clamp(count, 1, 17) - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    DecimalDigits result;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') result.digits += text[i];
    }
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    result.exponent);
    return result;
}

std::string formatNumber(const NumberFormat& format, double v) {
    if (format.base != 10) return formatInBase(v, format.base);
    switch (format.notation) {
        case Notation::Significant:
            return scientificForm(v);
        case Notation::Sexagesimal:
            return sexagesimalForm(v);
        case Notation::Fixed:
            break;
    }
    // The selector accepts typed text; keep the count where a display can hold it.
    return fixedForm(v, std::clamp(format.decimals, 0, 9));
}

std::string formatInBase(double v, int radix) {
    const std::string sign = v < 0 ? "-" : " ";
    // The blank a positive value gets here goes before the word too.
    if (!std::isfinite(v)) return signColumnNonFiniteText(v);
    const auto divisor = static_cast<std::uint32_t>(std::clamp(radix, 2, 16));
    std::vector<std::uint32_t> limbs = limbsOf(std::trunc(std::fabs(v)));
    std::string digits;
    while (!limbs.empty()) {
        std::uint64_t remainder = 0;
        for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
            const std::uint64_t current = (remainder << 32) | *limb;
            *limb = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        digits += HexDigits[remainder];
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
    }
    if (digits.empty()) digits += '0';
    std::reverse(digits.begin(), digits.end());
    return sign + digits;
}

}  // namespace abaquin
