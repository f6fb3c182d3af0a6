#include "cli/notation.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cli/function_names.h"
#include "core/codepage.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "ops/keyboard_mode.h"

namespace abaquin {
namespace {

// A convenient spelling of the sign key, which has no key of its own on a terminal.
constexpr char SignSpelling = '~';
constexpr char TimesSign = '\xD7';   // '×'
constexpr char DivideSign = '\xF7';  // '÷'

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The column of the character at byte `at` of `utf8`, counting from 1.
std::size_t columnOf(std::string_view utf8, std::size_t at) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// Keys with, for each, where in the user's line it comes from.
struct Keys {
    std::string bytes;
    std::vector<std::size_t> origins;

    void add(char key, std::size_t origin) {
        bytes += key;
        origins.push_back(origin);
    }
};

// Why a line cannot be read, and the place in it.
struct Refused {
    std::string why;  // UTF-8
    std::size_t origin;
};

// What stands before the next key, for reading a '-', a '(' or a '%'.
enum class Before { Nothing, Digits, Closed };

// The infix operators of one parenthesis level, for reading a '%' written after its operand.
struct Level {
    std::size_t lastInfixAt = std::string::npos;  // in the keys
    int infixCount = 0;
};

constexpr std::string_view SignRefusal =
    "Le signe « - » ne précède ici qu'un nombre écrit en chiffres : écrivez par exemple 0-pi "
    "ou ~1x(2+3).";
constexpr std::string_view CommaRefusal =
    "La virgule ne sépare que les milliers (1,000) : écrivez le point décimal, 1.5.";
constexpr std::string_view PercentRefusal =
    "Le pourcentage se lit après + - ou x et un seul nombre avant : 200+10%, 59.90-30%, "
    "240x15%.";

class NotationReader {
  public:
    NotationReader(const Keys& typed, const EngineState& state) : in_(typed), state_(state) {}

    // The keys, or why the line cannot be read.
    std::optional<Refused> read() {
        for (at_ = 0; at_ < in_.bytes.size(); ++at_) {
            if (std::optional<Refused> refused = readKey(in_.bytes[at_])) return refused;
        }
        if (signed_) return Refused{std::string(SignRefusal), signOrigin_};
        return std::nullopt;
    }

    const Keys& keys() const { return out_; }

  private:
    std::optional<Refused> readKey(char ch) {
        const std::size_t origin = in_.origins[at_];
        if (ch == ' ') {
            out_.add(ch, origin);
            return std::nullopt;
        }
        if (ch == TimesSign) ch = 'x';
        if (ch == DivideSign) ch = '/';
        if (ch == SignSpelling || ch == SignKey || (ch == '-' && before_ == Before::Nothing)) {
            return readSign(origin);
        }
        if (std::exchange(signed_, false) && !isDigit(ch) && ch != '.') {
            return Refused{std::string(SignRefusal), signOrigin_};
        }
        if (ch == ',') return readComma(origin);
        if (ch == FactorialCode) return Refused{std::string(FactorialRefusal), origin};
        if (ch == '%' && before_ != Before::Nothing && !operandFollows())
            return readPercent(origin);
        if (ch == '(' || contains(ConstantChars, ch)) {
            if (before_ != Before::Nothing) multiply(origin);
            if (ch == '(') levels_.push_back(Level{});
            before_ = ch == '(' ? Before::Nothing : Before::Closed;
        } else if (ch == ')') {
            if (levels_.size() > 1) levels_.pop_back();
            before_ = Before::Closed;
        } else if (isDigit(ch) || ch == '.') {
            if (before_ == Before::Closed) multiply(origin);
            before_ = Before::Digits;
        } else if (contains(state_.settings.operatorCodes, ch)) {
            readOperator(ch);
        } else if (contains(state_.settings.numberChars, ch)) {
            before_ = Before::Digits;
        }
        out_.add(ch, origin);
        return std::nullopt;
    }

    std::optional<Refused> readSign(std::size_t origin) {
        if (signed_) return Refused{std::string(SignRefusal), origin};
        signed_ = true;
        signOrigin_ = origin;
        out_.add(SignKey, origin);
        return std::nullopt;
    }

    std::optional<Refused> readComma(std::size_t origin) {
        const std::string_view rest = std::string_view(in_.bytes).substr(at_ + 1);
        const bool grouping = before_ == Before::Digits && !out_.bytes.empty() &&
                              isDigit(out_.bytes.back()) && rest.size() >= 3 && isDigit(rest[0]) &&
                              isDigit(rest[1]) && isDigit(rest[2]) &&
                              (rest.size() == 3 || !isDigit(rest[3]));
        if (!grouping) return Refused{std::string(CommaRefusal), origin};
        out_.add(',', origin);
        return std::nullopt;
    }

    // A '%' followed by an operand is the calculator's own "percent of" between two operands.
    bool operandFollows() const {
        for (std::size_t next = at_ + 1; next < in_.bytes.size(); ++next) {
            const char ch = in_.bytes[next];
            if (ch == ' ') continue;
            return isDigit(ch) || ch == '.' || ch == '(' || ch == SignSpelling || ch == SignKey ||
                   ch == '-' || contains(ConstantChars, ch) ||
                   (contains(state_.settings.numberChars, ch) && ch != ',');
        }
        return false;
    }

    // A+B%, A-B% and AxB%: the operator before B becomes the percent key that means it, and the
    // '%' goes. With + and -, A must be one operand: 1+200+10% would otherwise add 10% of 200.
    std::optional<Refused> readPercent(std::size_t origin) {
        Level& level = levels_.back();
        if (level.lastInfixAt == std::string::npos)
            return Refused{std::string(PercentRefusal), origin};
        char& op = out_.bytes[level.lastInfixAt];
        const bool additive = op == '+' || op == '-';
        if (additive && level.infixCount > 1) return Refused{std::string(PercentRefusal), origin};
        if (op == '+') {
            op = '|';
        } else if (op == '-') {
            op = '&';
        } else if (op == 'x' || op == '*') {
            op = '%';
        } else {
            return Refused{std::string(PercentRefusal), origin};
        }
        return std::nullopt;
    }

    void readOperator(char code) {
        if (!lookupOperator(code).infix()) {
            // In the calculator's form a function follows its operand: its value stands before.
            before_ = Before::Closed;
            return;
        }
        before_ = Before::Nothing;
        if (code == '=') {
            // What follows is a calculation of its own.
            levels_.assign(1, Level{});
            return;
        }
        Level& level = levels_.back();
        level.lastInfixAt = out_.bytes.size();
        ++level.infixCount;
    }

    void multiply(std::size_t origin) {
        readOperator('x');
        out_.add('x', origin);
    }

    const Keys& in_;
    const EngineState& state_;
    Keys out_;
    std::size_t at_ = 0;
    Before before_ = Before::Nothing;
    bool signed_ = false;  // a sign was just written, which a number must follow
    std::size_t signOrigin_ = 0;
    std::vector<Level> levels_{Level{}};
};

// The translated line as Windows-1252 keys, each from the character of the line it stands for,
// or why a character cannot be typed.
std::optional<Keys> keysOf(const Translation& translation, std::optional<Refused>& refused) {
    Keys keys;
    const std::string& text = translation.text;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, utf8CharacterLength(text, at));
        const Converted converted = toWindowText(text.substr(at, length));
        if (!converted.refusal.empty()) {
            refused = Refused{converted.refusal, translation.origins[at]};
            return std::nullopt;
        }
        for (const char key : converted.bytes)
            keys.add(key, translation.origins[at]);
        at += length;
    }
    return keys;
}

// Bytes that are no UTF-8, or control characters: garbage, refused before any name could echo
// it back in a message.
std::string garbageIn(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = utf8CharacterLength(utf8, at);
        if (length == 0) return "Le texte n'est pas de l'UTF-8 valide.";
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x20 || byte == 0x7F) return "Un caractère de contrôle ne peut pas être tapé.";
        at += length;
    }
    return {};
}

std::string placed(std::string_view line, const Refused& refused) {
    return "Colonne " + integerText(static_cast<long long>(columnOf(line, refused.origin))) +
           " : " + refused.why;
}

}  // namespace

Converted toWindowText(std::string_view utf8) {
    Converted converted;
    converted.refusal = garbageIn(utf8);
    if (!converted.refusal.empty()) return converted;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::string_view character = utf8.substr(i, utf8CharacterLength(utf8, i));
        // A whole character always converts. The window would take one that Windows-1252 cannot
        // write in its kept form and refuse it; the terminal says so before typing the line.
        const std::string bytes = utf8ToCp1252(character).value_or(std::string());
        if (keptFormLength(bytes, 0) > 0) {
            converted.refusal = "Le caractère « " + std::string(character) +
                                " » ne peut pas être tapé (il n'existe pas en Windows-1252).";
            return converted;
        }
        converted.bytes += bytes;
        i += character.size();
    }
    return converted;
}

ReadLine readCalculation(std::string_view utf8, EngineState& state) {
    ReadLine read;
    read.refusal = garbageIn(utf8);
    if (!read.refusal.empty()) return read;
    const Translation translation = translateNames(utf8, state.settings.mode == Mode::Science);
    if (!translation.refusal.empty() || translation.scienceOnlyCode != 0) {
        read.refusal = translation.refusal;
        read.scienceOnlyCode = translation.scienceOnlyCode;
        return read;
    }
    std::optional<Refused> refused;
    const std::optional<Keys> typed = keysOf(translation, refused);
    if (!typed) {
        read.refusal = placed(utf8, *refused);
        return read;
    }
    NotationReader reader(*typed, state);
    if (const std::optional<Refused> unread = reader.read()) {
        read.refusal = placed(utf8, *unread);
        return read;
    }
    const Keys& keys = reader.keys();
    for (std::size_t at = 0; at < keys.bytes.size(); ++at) {
        const std::string refusal = typedRefusalText(state, keys.bytes[at]);
        if (refusal.empty()) continue;
        read.refusal = placed(utf8, {cp1252ToUtf8(refusal), keys.origins[at]});
        read.refusedKey = true;
        return read;
    }
    read.keys = keys.bytes;
    return read;
}

}  // namespace abaquin
