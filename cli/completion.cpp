#include "cli/completion.h"

#include "cli/function_names.h"
#include "cli/terminal.h"
#include "core/codepage.h"
#include "core/control_ids.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view CalculationBreaks = " \t+-*/^%&|()=~";

std::string_view trimFront(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

char lowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool startsWith(std::string_view text, std::string_view prefix, bool anyCase) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t at = 0; at < prefix.size(); ++at) {
        const char a = anyCase ? lowerAscii(text[at]) : text[at];
        const char b = anyCase ? lowerAscii(prefix[at]) : prefix[at];
        if (a != b) return false;
    }
    return true;
}

// The words of the command line in front of the word being completed.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    text = trimFront(text);
    while (!text.empty()) {
        const auto end = std::min(text.find_first_of(Blanks), text.size());
        words.push_back(text.substr(0, end));
        text = trimFront(text.substr(end));
    }
    return words;
}

// The items of a selector as the terminal's commands take them: UTF-8, without the group
// headings of the unit lists (which start with '_') and without the items holding a blank,
// which a command's word cannot.
std::vector<std::string> commandItems(int selector) {
    std::vector<std::string> items;
    for (const std::string& item : selectorItems(selector)) {
        if (item.empty() || item.front() == '_' || item.find(' ') != std::string::npos) continue;
        items.push_back(cp1252ToUtf8(item));
    }
    return items;
}

// The words a command takes as its argument number `argument` (1 for the first), and whether
// they are compared without regard to case, as the command reads them.
struct Arguments {
    std::vector<std::string> words;
    bool anyCase = false;
};

Arguments argumentsOf(std::string_view command, std::size_t argument) {
    std::string name;
    for (const char ch : command)
        name += lowerAscii(ch);
    if (name == ":mode" && argument == 1) {
        std::vector<std::string> modes = commandItems(ModeSelector);
        // The sexagesimal mode's item holds a blank; the command knows it by this word.
        modes.emplace_back("sexa");
        return {modes, true};
    }
    if (name == ":angle" && argument == 1) return {commandItems(AngleSelector), true};
    if (name == ":conv" && argument == 1) return {commandItems(LeftUnitList), false};
    if (name == ":conv" && argument == 2) return {commandItems(RightUnitList), false};
    return {};
}

}  // namespace

std::string_view wordBreaks(std::string_view line) {
    return trimFront(line).starts_with(':') ? Blanks : CalculationBreaks;
}

Completions completionsFor(std::string_view before, std::string_view word) {
    Completions completions;
    const std::vector<std::string_view> words = wordsOf(before);
    if (trimFront(before).starts_with(':') || (words.empty() && word.starts_with(':'))) {
        if (words.empty()) {
            for (const std::string_view command : commandNames()) {
                if (startsWith(command, word, true)) completions.words.emplace_back(command);
            }
            return completions;
        }
        const Arguments arguments = argumentsOf(words.front(), words.size());
        for (const std::string& candidate : arguments.words) {
            if (startsWith(candidate, word, arguments.anyCase))
                completions.words.push_back(candidate);
        }
        return completions;
    }
    bool function = false;
    for (const FunctionName& name : functionNames()) {
        if (!startsWith(name.name, word, false)) continue;
        completions.words.emplace_back(name.name);
        function = true;
    }
    for (const FunctionName& name : constantNames()) {
        if (!startsWith(name.name, word, false)) continue;
        completions.words.emplace_back(name.name);
        function = false;
    }
    // A function's argument follows in parentheses; a constant stands alone.
    if (function && completions.words.size() == 1) completions.after = '(';
    return completions;
}

}  // namespace abaquin
