#include "numbers/parsing.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "numbers/formatting.h"

namespace abaquin {

namespace {

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// A digit run read as a count, held at `limit` once it gets there.
long long saturatedNumber(std::string_view digits, long long limit) {
    long long value = 0;
    for (const char ch : digits) {
        const int digit = ch - '0';
        if (value > (limit - digit) / 10) return limit;
        value = value * 10 + digit;
    }
    return value;
}

// The power of ten of the first significant digit of a number that the conversion found out of
// range; only its sign matters, since such numbers lie beyond 1e308 or below 1e-324.
long long decimalMagnitude(std::string_view integerDigits, std::string_view fractionDigits,
                           long long exponent) {
    const std::size_t firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        const std::size_t count =
            std::min<std::size_t>(integerDigits.size() - firstInteger, LLONG_MAX / 4);
        return static_cast<long long>(count) - 1 + exponent;
    }
    const std::size_t zeros =
        std::min<std::size_t>(fractionDigits.find_first_not_of('0'), LLONG_MAX / 4);
    return -static_cast<long long>(zeros) - 1 + exponent;
}

// A run of decimal digits starting at `at`, and the position after it; nullopt without digits.
std::optional<std::size_t> digitsEnd(std::string_view text, std::size_t at) {
    const std::size_t end = skipDigits(text, at);
    if (end == at) return std::nullopt;
    return end;
}

// The text the sexagesimal display writes, " 1h/° 2mn 5s" or "-59mn 59.5s": a blank or '-',
// optional hours with "h/° ", optional minutes with "mn ", then seconds with "s". The memory
// recall hands this text back, so it reads as the seconds it stands for. Only a text of exactly
// that form is read here.
std::optional<double> sexagesimalWrittenReading(std::string_view text) {
    if (text.empty() || (text.front() != ' ' && text.front() != '-')) return std::nullopt;
    const double sign = text.front() == '-' ? -1 : 1;
    struct Field {
        std::string_view mark;
        double weight;
    };
    constexpr Field fields[] = {{"h/\xB0 ", 3600}, {"mn ", 60}};
    std::size_t at = 1;
    double total = 0;
    for (const Field& field : fields) {
        const std::optional<std::size_t> end = digitsEnd(text, at);
        if (!end || text.substr(*end, field.mark.size()) != field.mark) continue;
        total += decimalReading(text.substr(at, *end - at)) * field.weight;
        at = *end + field.mark.size();
    }
    std::optional<std::size_t> end = digitsEnd(text, at);
    if (!end) return std::nullopt;
    if (*end < text.size() && text[*end] == '.') {
        end = digitsEnd(text, *end + 1);
        if (!end) return std::nullopt;
    }
    if (*end + 1 != text.size() || text[*end] != 's') return std::nullopt;
    total += decimalReading(text.substr(at, *end - at));
    return sign * total;
}

// The words formatNumber writes for infinities and NaN, after the blank or '-' its forms put in
// front, so that a recalled memory or a group's value that overflowed keeps its value.
std::optional<double> nonFiniteReading(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == ' ' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    if (text == InfinityWord) return negative ? -Infinity : Infinity;
    if (text == UndefinedWord) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

double sexagesimalPointReading(std::string text) {
    if (text.find('.') == std::string::npos) return decimalReading(text);
    double sign = 1;
    if (text.front() == '-') {
        sign = -1;
        text.erase(0, 1);
    }
    // Only the last three fields count: seconds, minutes, hours.
    constexpr double weights[] = {1, 60, 3600};
    double total = 0;
    for (const double weight : weights) {
        const std::size_t point = text.rfind('.');
        if (point == std::string::npos) {
            total += static_cast<double>(integerReading(text)) * weight;
            text.clear();
        } else {
            total += static_cast<double>(integerReading(std::string_view(text).substr(point + 1))) *
                     weight;
            text.erase(point);
        }
    }
    return sign * total;
}

double sexagesimalLetterReading(std::string text) {
    if (text.find_first_of("hms") == std::string::npos) return decimalReading(text);
    double sign = 1;
    if (text.front() == '-') {
        sign = -1;
        text.erase(0, 1);
    }
    struct Field {
        char letter;
        double weight;
    };
    constexpr Field fields[] = {{'h', 3600}, {'m', 60}, {'s', 1}};
    double total = 0;
    for (const Field& field : fields) {
        const std::size_t at = text.find(field.letter);
        if (at == std::string::npos) continue;
        total += static_cast<double>(integerReading(std::string_view(text).substr(0, at))) *
                 field.weight;
        text.erase(0, at + 1);
    }
    return sign * total;
}

// Digits weighted by powers of the radix, read from the right; a text beyond the largest double
// reads as 0 with an Overflow, as callers expect. The sum is kept in a long double: its wider
// mantissa holds the rounding of some six hundred terms below half a unit of a double, so the
// digits that formatInBase writes for any double, the largest included, read back as that
// double instead of rounding past it. Characters worth 0 need no weight: the blank or '-' in
// front of the largest values stands where a double's weight would already be infinite.
double baseReading(const std::string& text, int radix, ErrorCode& error) {
    if (text.empty()) return 0;
    const double sign = text.front() == '-' ? -1 : 1;
    // Halfway between the largest double and the next power of two: from here on a total
    // rounds to infinity.
    const long double beyondLargest =
        static_cast<long double>(std::numeric_limits<double>::max()) +
        std::ldexp(1.0L, std::numeric_limits<double>::max_exponent - 54);
    long double total = 0;
    const std::size_t length = text.size();
    for (std::size_t k = 0; k < length; ++k) {
        const char ch = text[length - 1 - k];
        int digit = 0;
        if (isDigit(ch)) {
            digit = ch - '0';
        } else if (radix > 10 && ch >= 'A' && ch <= 'F') {
            digit = ch - 'A' + 10;
        }
        if (digit == 0) continue;
        total += digit * std::pow(static_cast<long double>(radix), static_cast<long double>(k));
        if (total >= beyondLargest) {
            error = ErrorCode::Overflow;
            return 0;
        }
    }
    return sign * static_cast<double>(total);
}

}  // namespace

double decimalReading(std::string_view text) {
    std::size_t at = skipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t start = at;
    const std::size_t integerEnd = skipDigits(text, at);
    std::size_t end = integerEnd;
    std::size_t fractionStart = end;
    if (end < text.size() && text[end] == '.') {
        fractionStart = end + 1;
        end = skipDigits(text, fractionStart);
    }
    const std::string_view integerDigits = text.substr(start, integerEnd - start);
    const std::string_view fractionDigits = text.substr(fractionStart, end - fractionStart);
    if (integerDigits.empty() && fractionDigits.empty()) return 0;

    long long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponentAt = end + 1;
        bool exponentNegative = false;
        if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
            exponentNegative = text[exponentAt] == '-';
            ++exponentAt;
        }
        const std::size_t exponentEnd = skipDigits(text, exponentAt);
        // An 'e' without digits after it is not part of the number.
        if (exponentEnd > exponentAt) {
            exponent =
                saturatedNumber(text.substr(exponentAt, exponentEnd - exponentAt), LLONG_MAX / 4);
            if (exponentNegative) exponent = -exponent;
            end = exponentEnd;
        }
    }

    // The prefix checked above is exactly what from_chars accepts, and it is locale-free.
    double value = 0;
    const auto read = std::from_chars(text.data() + start, text.data() + end, value);
    if (read.ec == std::errc::result_out_of_range) {
        value = decimalMagnitude(integerDigits, fractionDigits, exponent) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    return negative ? -value : value;
}

long long integerReading(std::string_view text) {
    std::size_t at = skipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const long long value = saturatedNumber(text.substr(at, skipDigits(text, at) - at), LLONG_MAX);
    return negative ? -value : value;
}

double parseNumber(const NumberFormat& format, std::string text, int radix, ErrorCode& error) {
    std::erase(text, GroupSeparator);
    error = ErrorCode::None;
    if (text == std::string_view(&PiCode, 1)) return std::numbers::pi;
    if (text == "e") return std::numbers::e;
    if (const std::optional<double> word = nonFiniteReading(text)) return *word;
    if (format.notation == Notation::Sexagesimal) {
        if (const std::optional<double> written = sexagesimalWrittenReading(text)) return *written;
        return format.typedFields ? sexagesimalLetterReading(std::move(text))
                                  : sexagesimalPointReading(std::move(text));
    }
    if (radix == 10) return decimalReading(text);
    return baseReading(text, radix, error);
}

}  // namespace abaquin
