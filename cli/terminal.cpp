#include "cli/terminal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/function_names.h"
#include "cli/notation.h"
#include "core/codepage.h"
#include "core/engine_state.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "ops/keyboard_mode.h"
#include "ui/controls.h"
#include "ui/event_table.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

constexpr std::string_view SexagesimalAlias = "SEXA";

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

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

// What the window shows in the fields the terminal prints.
struct Fields {
    std::string expression;  // the last line of the expression field
    std::string result;
    std::string memory;
    std::string status;
};

// The key that enters `code`, which every operator row has on the keypad.
int keyOf(char code) {
    for (const EventRow& row : eventTable()) {
        const Control* control = findControl(row.control);
        if (row.kind == EventKind::Click && row.key == code && control != nullptr &&
            control->kind == ControlKind::Button) {
            return row.control;
        }
    }
    return NoControlNumber;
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

class Terminal;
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

}  // namespace

class Terminal {
  public:
    Terminal(std::FILE* output, TerminalOptions options) : output_(output), options_(options) {}

    // Handles one line; false once the user asked to leave.
    bool handle(std::string_view line);
    bool applySettings(const std::vector<Setting>& settings, std::FILE* errors);
    void greet();
    void refuseLongLine();
    const LineOutcome& outcome() const { return outcome_; }

    void selectMode(std::string_view argument);
    void selectBase(std::string_view argument);
    void selectDecimals(std::string_view argument);
    void selectAngle(std::string_view argument);
    void selectRate(std::string_view argument);
    void pickOrType(int selector, std::string_view argument, char closing);
    void pickItem(int selector, const std::optional<std::string>& item, const std::string& unknown);
    void convert(std::string_view argument);
    void memoryAdd(std::string_view) { pressMemoryKey(MemoryAddKey); }
    void memorySubtract(std::string_view) { pressMemoryKey(MemorySubtractKey); }
    void memoryRecall(std::string_view) { pressMemoryKey(MemoryRecallKey); }
    void showMemory(std::string_view);
    void clearEntry(std::string_view) { pressKey(ClearEntryKey); }
    void clearAll(std::string_view) { pressKey(ClearAllKey); }
    void backspace(std::string_view) { pressKey(BackspaceKey); }
    void changeSign(std::string_view) { pressKey(ChangeSignKey); }
    void help(std::string_view);
    void quit(std::string_view) { quitting_ = true; }

  private:
    HeadlessWindow& window() { return calculator_.window(); }
    Fields fields();
    bool science() const { return calculator_.state().settings.mode == Mode::Science; }
    void calculate(const std::string& keys);
    // The result field, or with `plain` its number without digit grouping or leading blank.
    std::string shownResult();
    void runCommand(std::string_view line);
    void pressKey(int control);
    void pressMemoryKey(int control);
    void typeInto(int selector, const std::string& text);
    void chooseUnit(int list, const std::string& unit);
    void check(const EventError& error);
    void print(std::string_view utf8);
    // Prints why something the user asked for cannot be done.
    void refuse(std::string_view utf8);
    void complainOfStatus();
    void flush();
    void printField(std::string_view prefix, const std::string& text, std::string_view suffix);
    void printChanges(const Fields& before, bool withMemory);
    void ringIfBeeped();

    std::FILE* output_;
    TerminalOptions options_;
    HeadlessCalculator calculator_;
    int beeps_ = 0;  // beeps of the line being handled
    bool quitting_ = false;
    LineOutcome outcome_;  // of the line being handled
};

namespace {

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
    "  Opérateurs : + - x (ou *) / ^ % ; -% s'écrit &, +% s'écrit | ; parenthèses ( ).",
    "  '-' est toujours la soustraction. Pour un nombre négatif, tapez ~ devant le",
    "  nombre (la touche de signe) : 2x~3 donne -6.",
    "  Une ligne qui commence par un opérateur continue le dernier résultat : x3",
    "  Les fonctions suivent leur opérande (9V = racine de 9) : V racine carrée,",
    "  W racine cubique, I inverse, @ carré, T taxe (+%T), p Pmt, a Ann, i Inv, d div,",
    "  ¶ pi. En mode SCIENCE aussi : c cos, s sin, t tan, à acs, â asn, ä atn, l ln,",
    "  L log, X exp, e exposant, § la constante e.",
};

constexpr std::string_view HelpOutro[] = {
    "Après chaque ligne : la dernière ligne de l'expression, « = » et le résultat, puis",
    "[la ligne d'état]. Les commandes commencent par ':' :",
};

}  // namespace

bool Terminal::handle(std::string_view line) {
    beeps_ = 0;
    outcome_ = LineOutcome{};
    // Lines written on Windows end with a carriage return too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trim(line);
    if (content.empty()) {
        // An empty line would press Enter on nothing and repeat the last '=': the terminal lets
        // it pass, as a shell does.
        return true;
    }
    if (content.front() == ':') {
        // Garbage (bytes that are no UTF-8, control characters) is refused whole, before a
        // command could echo it back in a message; tabs separate a command's words.
        std::string checked(content);
        std::replace(checked.begin(), checked.end(), '\t', ' ');
        if (const Converted converted = toWindowText(checked); !converted.refusal.empty()) {
            refuse(converted.refusal);
        } else {
            runCommand(checked);
        }
    } else {
        const ReadLine read = readCalculation(content, calculator_.state());
        if (read.scienceOnlyCode != 0) {
            pressKey(keyOf(read.scienceOnlyCode));
        } else if (!read.refusal.empty()) {
            // Nothing of the line is typed, so the next one starts as if it had not been.
            if (read.refusedKey) ++beeps_;
            refuse(read.refusal);
        } else {
            calculate(read.keys);
        }
    }
    if (beeps_ > 0) outcome_.failed = true;
    if (outcome_.failed && outcome_.complaints.empty()) complainOfStatus();
    outcome_.result = cp1252ToUtf8(shownResult());
    ringIfBeeped();
    flush();
    return !quitting_;
}

bool Terminal::applySettings(const std::vector<Setting>& settings, std::FILE* errors) {
    std::FILE* const output = std::exchange(output_, nullptr);
    bool made = true;
    for (const Setting& setting : settings) {
        handle(setting.command + " " + setting.argument);
        if (!outcome_.failed) continue;
        for (const std::string& complaint : outcome_.complaints) {
            std::fwrite(complaint.data(), 1, complaint.size(), errors);
            std::fputc('\n', errors);
        }
        made = false;
        break;
    }
    output_ = output;
    return made;
}

void Terminal::greet() {
    print("LE ABAQUIN, calculatrice en mode terminal. Tapez :help pour l'aide, :quit pour sortir.");
    printField("[", window().field(StatusLine).text, "]");
    flush();
}

void Terminal::refuseLongLine() {
    outcome_ = LineOutcome{};
    refuse("Ligne trop longue : plus de " + integerText(static_cast<long long>(LongestLine)) +
           " octets. Elle est ignorée.");
    flush();
}

std::string Terminal::shownResult() {
    const std::string& shown = window().field(ResultField).text;
    return options_.plain ? withoutGrouping(shown) : shown;
}

Fields Terminal::fields() {
    const HeadlessWindow& shown = window();
    const std::string& expression = shown.field(ExpressionField).text;
    const auto lineBreak = expression.rfind('\n');
    return Fields{
        .expression =
            lineBreak == std::string::npos ? expression : expression.substr(lineBreak + 1),
        .result = shown.field(ResultField).text,
        .memory = shown.field(MemoryField).text,
        .status = shown.field(StatusLine).text,
    };
}

void Terminal::calculate(const std::string& keys) {
    // The line's part of the record begins where a typed line would: after the record's last
    // mark, so that an operand recalled or converted before it counts as the line's.
    const std::size_t start = typedLineStart(window().field(ExpressionField).text);
    check(window().focus(ExpressionField));
    // Each '=' evaluates what precedes it, as when typed; the line arrives in pieces as pastes
    // do, so a long line costs what its length does.
    std::size_t from = 0;
    while (from < keys.size()) {
        const std::size_t equals = keys.find('=', from);
        const std::size_t end = equals == std::string::npos ? keys.size() : equals + 1;
        check(window().paste(std::string_view(keys).substr(from, end - from)));
        from = end;
    }
    if (keys.back() != '=') check(window().pressKey(Key::Enter));
    const int evaluationBeeps = calculator_.takeBeeps();
    beeps_ += evaluationBeeps;

    const std::string& record = window().field(ExpressionField).text;
    std::string_view part = std::string_view(record).substr(std::min(start, record.size()));
    part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
    printField("  ", std::string(part), "");
    printField("= ", shownResult(), "");
    printField("[", window().field(StatusLine).text, "]");
    if (evaluationBeeps > 0) complainOfStatus();
}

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

void Terminal::pressKey(int control) {
    const Fields before = fields();
    check(window().click(control));
    printChanges(before, false);
}

void Terminal::pressMemoryKey(int control) {
    const Fields before = fields();
    check(window().click(control));
    printChanges(before, true);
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

void Terminal::check(const EventError& error) {
    // The terminal only sends events the window can take; one it refuses is a fault here.
    if (!error) return;
    std::fflush(output_);
    const std::string message = "abaquin-cli: " + *error + "\n";
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
}

void Terminal::print(std::string_view utf8) {
    if (output_ == nullptr) return;
    std::fwrite(utf8.data(), 1, utf8.size(), output_);
    std::fputc('\n', output_);
}

void Terminal::refuse(std::string_view utf8) {
    print(utf8);
    outcome_.failed = true;
    outcome_.complaints.emplace_back(utf8);
}

// The status line tells what went wrong, once.
void Terminal::complainOfStatus() {
    outcome_.failed = true;
    const std::string status = cp1252ToUtf8(window().field(StatusLine).text);
    if (outcome_.complaints.empty() || outcome_.complaints.back() != status)
        outcome_.complaints.push_back(status);
}

void Terminal::flush() {
    if (output_ != nullptr) std::fflush(output_);
}

void Terminal::printField(std::string_view prefix, const std::string& text,
                          std::string_view suffix) {
    print(std::string(prefix) + cp1252ToUtf8(text) + std::string(suffix));
}

void Terminal::printChanges(const Fields& before, bool withMemory) {
    const int beeps = calculator_.takeBeeps();
    beeps_ += beeps;
    const Fields now = fields();
    if (now.expression != before.expression) printField("  ", now.expression, "");
    if (now.result != before.result) printField("= ", now.result, "");
    if (withMemory || now.memory != before.memory) printField("M = ", now.memory, "");
    printField("[", now.status, "]");
    if (beeps > 0) complainOfStatus();
}

void Terminal::ringIfBeeped() {
    // The beep reaches a person only on a real terminal; piped output stays plain text.
    if (beeps_ > 0 && options_.bell && output_ != nullptr) std::fputc('\a', output_);
}

namespace {

enum class LineRead { Line, TooLong, End };

// One line without its line feed; the last line counts even without one. A line too long is
// read to its end but not kept, so that no input can fill the memory.
LineRead readLine(std::istream& input, std::string& line) {
    line.clear();
    bool tooLong = false;
    bool any = false;
    char ch = 0;
    while (input.get(ch)) {
        any = true;
        if (ch == '\n') break;
        if (line.size() < LongestLine) {
            line += ch;
        } else {
            tooLong = true;
        }
    }
    if (!any) return LineRead::End;
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace

TerminalSession::TerminalSession(std::FILE* output, TerminalOptions options)
    : terminal_(std::make_unique<Terminal>(output, options)) {}

TerminalSession::~TerminalSession() = default;

bool TerminalSession::applySettings(const std::vector<Setting>& settings, std::FILE* errors) {
    return terminal_->applySettings(settings, errors);
}

void TerminalSession::greet() {
    terminal_->greet();
}

bool TerminalSession::handle(std::string_view line) {
    return terminal_->handle(line);
}

void TerminalSession::refuseLongLine() {
    terminal_->refuseLongLine();
}

const LineOutcome& TerminalSession::outcome() const {
    return terminal_->outcome();
}

int runTerminal(std::istream& input, std::FILE* output, TerminalOptions options,
                const std::vector<Setting>& settings) {
    TerminalSession session(output, options);
    if (!session.applySettings(settings, stderr)) return 2;
    if (options.prompt) session.greet();
    std::string line;
    while (true) {
        if (options.prompt) {
            std::fputs("> ", output);
            std::fflush(output);
        }
        const LineRead read = readLine(input, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            session.refuseLongLine();
            continue;
        }
        if (!session.handle(line)) return 0;
    }
    // After Ctrl+D the shell's prompt would otherwise follow ours on the same line.
    if (options.prompt) std::fputc('\n', output);
    std::fflush(output);
    if (input.bad()) {
        std::fputs("abaquin-cli: l'entrée ne peut pas être lue\n", stderr);
        return 1;
    }
    return 0;
}

std::vector<std::string_view> commandNames() {
    std::vector<std::string_view> names;
    for (const Command& command : Commands)
        names.push_back(command.name);
    return names;
}

}  // namespace abaquin
