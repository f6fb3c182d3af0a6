// The terminal's commands, the lines that start with ':': each reaches a part of the window
// beside the expression field (a selector, the memory, an editing key, the conversion) through
// the headless window's events, and prints what changed.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/function_names.h"
#include "cli/notation.h"
#include "cli/terminal_core.h"
#include "core/codepage.h"
#include "numbers/operators.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

constexpr std::string_view SexagesimalAlias = "SEXA";

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return upper;
}

// The characters a text takes on the screen, for lining up the help; UTF-8 continuation bytes
// add nothing.
std::size_t screenWidth(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// The item of `selector` that `wanted` names (UTF-8), compared as typed or, for the lists of
// words, without regard to case.
std::optional<std::string> findItem(int selector, std::string_view wanted, bool anyCase) {
    const auto bytes = utf8ToCp1252(wanted);
    if (!bytes) return std::nullopt;
    for (const std::string& item : selectorItems(selector)) {
        if (item == *bytes || (anyCase && upperAscii(item) == upperAscii(*bytes))) return item;
    }
    return std::nullopt;
}

// `items` after `lead`, joined into lines of at most `width` characters for the help.
void appendWrapped(std::vector<std::string>& lines, std::string_view lead,
                   const std::vector<std::string>& items, std::size_t width) {
    std::string line(lead);
    for (std::size_t at = 0; at < items.size(); ++at) {
        const std::string item = items[at] + (at + 1 < items.size() ? "," : ".");
        if (screenWidth(line) + 1 + screenWidth(item) > width) {
            lines.push_back(std::exchange(line, std::string(1, ' ')));
        }
        line += ' ';
        line += item;
    }
    lines.push_back(line);
}

// The function names beside their codes, read off the names' table and the operator rows.
std::vector<std::string> nameHelp() {
    std::vector<std::string> everyMode;
    std::vector<std::string> scienceOnly;
    for (const FunctionName& function : functionNames()) {
        const std::string entry =
            std::string(function.name) + " " + cp1252ToUtf8(std::string(1, function.code));
        (lookupOperator(function.code).function() ? scienceOnly : everyMode).push_back(entry);
    }
    std::string constants;
    for (const FunctionName& constant : constantNames())
        constants += (constants.empty() ? "" : " ou ") + std::string(constant.name);
    std::vector<std::string> lines = {
        "  Les fonctions s'écrivent aussi par leur nom, l'argument entre parenthèses :",
        "  sqrt(9) est tapé (9)V et sin(sqrt(2)+1) est tapé ((2)V+1)s."};
    appendWrapped(lines, "  Noms :", everyMode, 86);
    appendWrapped(lines, "  En mode SCIENCE aussi :", scienceOnly, 86);
    appendWrapped(lines, "  La constante ¶ s'écrit aussi", {constants}, 86);
    return lines;
}

}  // namespace

using CommandAction = void (Terminal::*)(std::string_view argument);

namespace {

struct Command {
    std::string_view name;
    std::string_view syntax;  // the argument, as the help writes it
    std::string_view help;
    CommandAction action;
};

// A command with what it takes, as its help line and its syntax message write it. Built by
// appending: GCC 12 at -O3 warns falsely on a literal joined to a temporary string.
std::string usage(const Command& command) {
    std::string text(command.name);
    if (!command.syntax.empty()) {
        text += ' ';
        text += command.syntax;
    }
    return text;
}

// The commands in the order the help lists them.
constexpr Command Commands[] = {
    {":mode", "NORMAL|FINANCE|SCIENCE|T/° *60", "le mode d'opération (sexa pour T/° *60)",
     &Terminal::selectMode},
    {":base", "N", "la base, de 2 à 16", &Terminal::selectBase},
    {":dec", "N", "le nombre de décimales, de 0 à 9", &Terminal::selectDecimals},
    {":angle", "DEG|RAD|GRA", "l'unité des angles", &Terminal::selectAngle},
    {":rate", "R", "le taux de taxe en %", &Terminal::selectRate},
    {":conv", "DE VERS", "convertit l'opérande ou le résultat (ex. :conv kg lb)",
     &Terminal::convert},
    {":m+", "", "ajoute à la mémoire", &Terminal::memoryAdd},
    {":m-", "", "soustrait de la mémoire", &Terminal::memorySubtract},
    {":mr", "", "rappelle la mémoire", &Terminal::memoryRecall},
    {":mem", "", "affiche la mémoire", &Terminal::showMemory},
    {":ce", "", "efface l'entrée (nouvelle ligne)", &Terminal::clearEntry},
    {":ac", "", "efface tout", &Terminal::clearAll},
    {":back", "", "efface la dernière touche", &Terminal::backspace},
    {":sign", "", "change le signe de l'opérande", &Terminal::changeSign},
    {":help", "", "cette aide", &Terminal::help},
    {":quit", "", "quitte (la fin de l'entrée aussi, Ctrl+D)", &Terminal::quit},
};

constexpr std::string_view HelpIntro[] = {
    "Tapez un calcul puis Entrée ; il est évalué comme dans le champ de l'expression de la",
    "fenêtre, en respectant la priorité des opérateurs : 2+3x4 donne 14.",
    "  Il s'écrit comme d'habitude : 2*-3, 2^-1, 2(3+4), 2pi, 200+10%, 59.90-30%, 240x15%.",
    "  Un '-' sans nombre devant est le signe (~ aussi) ; la virgule ne sépare que les",
    "  milliers (1,000.5). Une ligne illisible est refusée en entier, la colonne nommée.",
    "  Une ligne qui commence par + x / ^ continue le dernier résultat : x3",
};

constexpr std::string_view HelpOutro[] = {
    "Après chaque ligne : le calcul qu'elle a fait, « = » et le résultat, puis [la ligne",
    "d'état]. Les commandes commencent par ':' :",
};

// The operators of the rows `wanted` picks, each code beside what it does; codes that do the
// same share an entry ("* ou x multiplié par").
std::vector<std::string> operatorHelp(bool (*wanted)(const OperatorEntry&)) {
    std::vector<std::string> entries;
    std::vector<std::string_view> described;
    for (const OperatorEntry& row : operatorRows()) {
        if (!row.typed || row.code == '=' || !wanted(row)) continue;
        const std::string code = cp1252ToUtf8(std::string(1, row.code));
        const auto same = std::find(described.begin(), described.end(), row.description);
        if (same != described.end()) {
            std::string& entry = entries[static_cast<std::size_t>(same - described.begin())];
            entry.insert(entry.find(' '), " ou " + code);
            continue;
        }
        entries.push_back(code + " " + cp1252ToUtf8(std::string(row.description)));
        described.push_back(row.description);
    }
    return entries;
}

// What the operator rows hold, read off them.
std::vector<std::string> operatorsHelp() {
    std::vector<std::string> lines;
    appendWrapped(lines, "  Entre deux nombres :",
                  operatorHelp([](const OperatorEntry& row) { return row.infix(); }), 86);
    appendWrapped(
        lines, "  Après leur nombre (9V, racine de 9) :",
        operatorHelp([](const OperatorEntry& row) { return row.wraps() && !row.function(); }), 86);
    std::vector<std::string> science =
        operatorHelp([](const OperatorEntry& row) { return row.function(); });
    science.push_back("e l'exposant (1e3)");
    science.push_back("§ la constante e");
    appendWrapped(lines, "  En mode SCIENCE aussi :", science, 86);
    lines.push_back("  ¶ est la constante pi.");
    return lines;
}

}  // namespace

void Terminal::runCommand(std::string_view line) {
    const auto blank = line.find_first_of(" \t");
    const std::string name =
        upperAscii(line.substr(0, blank == std::string_view::npos ? line.size() : blank));
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view() : trim(line.substr(blank));
    for (const Command& command : Commands) {
        if (upperAscii(command.name) != name) continue;
        if (command.syntax.empty() != argument.empty()) {
            const std::string syntax = usage(command);
            refuse("Syntaxe : " + syntax);
            return;
        }
        (this->*command.action)(argument);
        return;
    }
    refuse("Commande inconnue : " + std::string(line) + ". Tapez :help pour la liste.");
}

void Terminal::selectMode(std::string_view argument) {
    std::optional<std::string> item = findItem(ModeSelector, argument, true);
    if (!item && upperAscii(argument) == SexagesimalAlias) {
        item = selectorItems(ModeSelector).back();
    }
    pickItem(ModeSelector, item,
             "Mode inconnu : " + std::string(argument) +
                 ". Les modes : NORMAL, FINANCE, SCIENCE, T/° *60 (ou sexa).");
}

void Terminal::selectBase(std::string_view argument) {
    pickOrType(BaseSelector, argument, 'b');
}

void Terminal::selectDecimals(std::string_view argument) {
    pickOrType(DecimalsSelector, argument, 0);
}

void Terminal::selectAngle(std::string_view argument) {
    pickItem(AngleSelector, findItem(AngleSelector, argument, true),
             "Unité d'angle inconnue : " + std::string(argument) + ". Les unités : DEG, RAD, GRA.");
}

// Picks the item a command named, or says why there is none.
void Terminal::pickItem(int selector, const std::optional<std::string>& item,
                        const std::string& unknown) {
    if (!item) {
        refuse(unknown);
        return;
    }
    const Fields before = fields();
    check(window().select(selector, *item));
    printChanges(before, false);
}

void Terminal::selectRate(std::string_view argument) {
    pickOrType(RateSelector, argument, '%');
}

// Picks the item when the list holds it. Any other text is typed, closed by `closing` where the
// selector waits for one, so the window decides whether to take it.
void Terminal::pickOrType(int selector, std::string_view argument, char closing) {
    const Fields before = fields();
    if (const auto item = findItem(selector, argument, false)) {
        check(window().select(selector, *item));
    } else {
        Converted typed = toWindowText(argument);
        if (!typed.refusal.empty()) return refuse(typed.refusal);
        if (closing != 0 && typed.bytes.back() != closing) typed.bytes += closing;
        typeInto(selector, typed.bytes);
    }
    printChanges(before, false);
}

void Terminal::convert(std::string_view argument) {
    const auto blank = argument.find_first_of(" \t");
    if (blank == std::string_view::npos) {
        refuse("Syntaxe : :conv DE VERS (par exemple :conv kg lb)");
        return;
    }
    const std::string_view from = argument.substr(0, blank);
    const std::string_view to = trim(argument.substr(blank));
    const auto source = findItem(LeftUnitList, from, false);
    const auto target = findItem(RightUnitList, to, false);
    if (!source || !target || to.find_first_of(" \t") != std::string_view::npos) {
        refuse("Unité inconnue : " + std::string(source ? to : from) +
               ". Les unités sont celles des listes de conversion (kg, lb, m, km, C°, F°...).");
        return;
    }
    const Fields before = fields();
    chooseUnit(LeftUnitList, *source);
    chooseUnit(RightUnitList, *target);
    check(window().click(ConvertLeftToRightKey));
    printChanges(before, false);
}

void Terminal::chooseUnit(int list, const std::string& unit) {
    // A group heading is refused on the status line, which the conversion then overwrites; the
    // terminal keeps that message. The focus moves first so that its own message does not count.
    check(window().focus(list));
    const std::string shown = window().field(StatusLine).text;
    check(window().select(list, unit));
    if (window().field(StatusLine).text != shown) {
        printField("[", window().field(StatusLine).text, "]");
        complainOfStatus();
    }
}

void Terminal::showMemory(std::string_view) {
    printField("M = ", fields().memory, "");
}

void Terminal::help(std::string_view) {
    for (const std::string_view line : HelpIntro)
        print(line);
    for (const std::string& line : operatorsHelp())
        print(line);
    for (const std::string& line : nameHelp())
        print(line);
    for (const std::string_view line : HelpOutro)
        print(line);
    std::size_t width = 0;
    for (const Command& command : Commands)
        width = std::max(width, screenWidth(command.name) + 1 + screenWidth(command.syntax));
    for (const Command& command : Commands) {
        std::string line = "  ";
        line += usage(command);
        line.append(width + 4 - screenWidth(line), ' ');
        print(line + std::string(command.help));
    }
}

void Terminal::typeInto(int selector, const std::string& text) {
    // Tabbing into a selector selects its text, so the typing replaces it; when the selector
    // has the focus already the caret may stand after an earlier entry, so the focus leaves first
    // for the Exit button, where nothing answers it.
    if (window().focusedControl() == selector) check(window().focus(ExitButton));
    check(window().focus(selector));
    // Each keystroke takes effect on its own (the decimals selector takes "1" before "12" is
    // refused), so every message the typing showed is printed, not only the last one.
    std::string shown = window().field(StatusLine).text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        check(window().type(std::string_view(text).substr(i, 1)));
        const std::string& status = window().field(StatusLine).text;
        if (status == shown) continue;
        shown = status;
        if (i + 1 < text.size()) printField("[", status, "]");
    }
}

std::vector<std::string_view> commandNames() {
    std::vector<std::string_view> names;
    for (const Command& command : Commands)
        names.push_back(command.name);
    return names;
}

}  // namespace abaquin
