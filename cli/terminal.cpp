#include "cli/terminal.h"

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
#include "core/engine_state.h"
#include "numbers/formatting.h"
#include "numbers/operators.h"
#include "ops/keyboard_mode.h"
#include "ui/controls.h"
#include "ui/event_table.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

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

}  // namespace abaquin
