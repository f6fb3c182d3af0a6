// The terminal calculator's inside, shared by the reading of lines (cli/terminal.cpp) and the
// commands (cli/commands.cpp): one headless calculator and what the terminal prints of it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/terminal.h"
#include "core/engine_state.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {

// What the window shows in the fields the terminal prints.
struct Fields {
    std::string expression;  // the last line of the expression field
    std::string result;
    std::string memory;
    std::string status;
};

inline std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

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

}  // namespace abaquin
