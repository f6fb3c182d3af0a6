#include "cli/function_names.h"

#include <array>
#include <vector>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "numbers/operators.h"

namespace abaquin {
namespace {

// The operator rows that carry a name and can be typed, in the table's order.
const std::vector<FunctionName>& functionRows() {
    static const std::vector<FunctionName> functions = [] {
        std::vector<FunctionName> named;
        for (const OperatorEntry& row : operatorRows()) {
            if (!row.name.empty() && row.typed)
                named.push_back({row.name, row.code, row.description});
        }
        return named;
    }();
    return functions;
}

// The letter e stays the exponent letter, so the constant e keeps its character § only.
constexpr std::array<FunctionName, 2> Constants{{
    {"pi", PiCode, "pi"},
    {"π", PiCode, "pi"},
}};

// The letters of a typed operand besides the operator codes: the digits of the bases above ten,
// the exponent letter, and the hours and minutes of the sexagesimal mode.
constexpr std::string_view OperandLetters = "ABCDEFehm";

bool isAsciiLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// A letter the calculator takes on its own in a typed line, in one mode or another.
bool isCalculatorLetter(char ch) {
    return OperandLetters.find(ch) != std::string_view::npos ||
           (isOperatorCode(ch) && lookupOperator(ch).typed);
}

// Translated text, with where in the line each of its bytes comes from.
struct Written {
    std::string text;
    std::vector<std::size_t> origins;

    void add(std::string_view more, std::size_t from) {
        text += more;
        origins.insert(origins.end(), more.size(), from);
    }
    void add(const Written& more) {
        text += more.text;
        origins.insert(origins.end(), more.origins.begin(), more.origins.end());
    }
};

class Translator {
  public:
    Translator(std::string_view line, bool science) : line_(line), science_(science) {}

    Translation run() {
        Translation translation;
        Written written;
        if (translate(0, line_.size(), written)) {
            translation.text = std::move(written.text);
            translation.origins = std::move(written.origins);
            return translation;
        }
        translation.refusal = refusal_;
        translation.scienceOnlyCode = scienceOnlyCode_;
        return translation;
    }

  private:
    // Translates line_[begin, end) onto `into`; false once a name refused the line.
    bool translate(std::size_t begin, std::size_t end, Written& into) {
        std::size_t at = begin;
        while (at < end) {
            if (isAsciiLetter(line_[at])) {
                std::size_t runEnd = at;
                while (runEnd < end && isAsciiLetter(line_[runEnd]))
                    ++runEnd;
                if (!translateRun(at, runEnd, end, into)) return false;
                continue;
            }
            if (const FunctionName* constant = constantAt(at, end)) {
                into.add(cp1252ToUtf8(std::string(1, constant->code)), at);
                at += constant->name.size();
                continue;
            }
            into.add(line_.substr(at, 1), at);
            ++at;
        }
        return true;
    }

    // The constant whose name starts at `at`, whole.
    const FunctionName* constantAt(std::size_t at, std::size_t end) const {
        for (const FunctionName& constant : Constants) {
            if (line_.substr(at, end - at).starts_with(constant.name)) return &constant;
        }
        return nullptr;
    }

    // The first character after `at` that is no blank, or `end`.
    std::size_t skipBlanks(std::size_t at, std::size_t end) const {
        while (at < end && (line_[at] == ' ' || line_[at] == '\t'))
            ++at;
        return at;
    }

    // The function whose name ends the run at `at` and is followed by its parenthesis.
    const FunctionName* callAt(std::size_t at, std::size_t runEnd, std::size_t end) const {
        const std::size_t open = skipBlanks(runEnd, end);
        if (open == end || line_[open] != '(') return nullptr;
        for (const FunctionName& function : functionRows()) {
            if (line_.substr(at, runEnd - at) == function.name) return &function;
        }
        return nullptr;
    }

    // A run of letters, [at, runEnd), moves `at` past it (past the call when it ends in one).
    bool translateRun(std::size_t& at, std::size_t runEnd, std::size_t end, Written& into) {
        const std::size_t runStart = at;
        Written written;
        while (at < runEnd) {
            // A function name ends its run, since its parenthesis follows, and may come after
            // letters of the calculator's own (2xsqrt(9)).
            if (const FunctionName* function = callAt(at, runEnd, end)) {
                into.add(written);
                return translateCall(*function, at, runEnd, end, into);
            }
            if (const FunctionName* constant = constantAt(at, runEnd)) {
                written.add(cp1252ToUtf8(std::string(1, constant->code)), at);
                at += constant->name.size();
            } else if (isCalculatorLetter(line_[at])) {
                written.add(line_.substr(at, 1), at);
                ++at;
            } else {
                break;
            }
        }
        const std::string_view run = line_.substr(runStart, runEnd - runStart);
        if (at == runEnd && !isFunctionName(run)) {
            into.add(written);
            return true;
        }
        if (run.size() == 1) {
            // One letter is a keystroke: the calculator refuses it as it would when typed.
            into.add(run, runStart);
            at = runEnd;
            return true;
        }
        if (run == lookupOperator(FactorialCode).name) {
            refusal_ = std::string(FactorialRefusal);
        } else if (isFunctionName(run)) {
            refusal_ = "La fonction " + std::string(run) +
                       " s'écrit avec son argument entre parenthèses : " + std::string(run) +
                       "(9).";
        } else {
            refusal_ = "Nom inconnu : " + std::string(run) +
                       ". Tapez :help pour la liste des noms de fonctions.";
        }
        return false;
    }

    static bool isFunctionName(std::string_view word) {
        for (const FunctionName& function : functionRows()) {
            if (function.name == word) return true;
        }
        return false;
    }

    bool translateCall(const FunctionName& function, std::size_t& at, std::size_t runEnd,
                       std::size_t end, Written& into) {
        if (!science_ && lookupOperator(function.code).function()) {
            scienceOnlyCode_ = function.code;
            return false;
        }
        const std::size_t open = skipBlanks(runEnd, end);
        int depth = 0;
        std::size_t close = open;
        for (; close < end; ++close) {
            if (line_[close] == '(') ++depth;
            if (line_[close] == ')' && --depth == 0) break;
        }
        if (close == end) {
            refusal_ = "Il manque la parenthèse fermante de " + std::string(function.name) + "(.";
            return false;
        }
        into.add("(", open);
        if (!translate(open + 1, close, into)) return false;
        into.add(")", close);
        into.add(cp1252ToUtf8(std::string(1, function.code)), at);
        at = close + 1;
        return true;
    }

    std::string_view line_;
    bool science_;
    std::string refusal_;
    char scienceOnlyCode_ = 0;
};

}  // namespace

std::span<const FunctionName> functionNames() {
    return functionRows();
}

std::span<const FunctionName> constantNames() {
    return Constants;
}

Translation translateNames(std::string_view line, bool science) {
    return Translator(line, science).run();
}

}  // namespace abaquin
