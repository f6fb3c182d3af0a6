// libFuzzer target: the input bytes are a session of user actions on one headless calculator,
// raised through the same event table as the real window. After every action the invariants of
// fuzz/invariants.h must hold, and no action may take more processor time than SlowAction.
//
// The bytes are read from the front; a byte that is missing reads as 0. While the exit question
// is open, the next byte answers it (yes only for 0xFF, which ends the session). Otherwise one
// byte chooses the action by its value modulo 8, and the bytes after it are its arguments:
//
//   0, 1  click C             2  focus C (as by Tab)       3  type the byte B
//   4     type B, N % 32 + 2 times (bytes N, B)           5  select item I % count of list L % 7
//   6     key Enter, Escape or F1 (byte % 3)              7  right-click C
//
// A control byte C is taken modulo 82: 0 to 78 are the controls 1000 to 1078, then the "Exit"
// button, the "Aide" button and the window's background. Actions the real window would refuse
// (a click on a label, typing into a button) do nothing, and so does typing past
// LongestTypedLine characters of a line. A failure prints the session as an event script for
// abaquin-cli.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "fuzz/invariants.h"
#include "numbers/formatting.h"
#include "ops/keyboard_mode.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// Processor time of the thread, not the wall clock: other programs on a busy machine stretch the
// wall time of an action many times over, but not the work the action itself does. The bound is
// generous for a sanitizer build, so that only an action whose cost has run away reaches it; the
// speed goals themselves are measured by the benchmarks.
constexpr auto SlowAction = std::chrono::milliseconds(250);
// Enough for long operands and deep groups; beyond it an input only costs time.
constexpr std::size_t MostActions = 2000;
// A typed line is evaluated in one event whose time grows with the square of the functions it
// holds, each of which rewrites the expression (a thousand cost some 15 ms without sanitizers).
// Longer lines would be timed rather than tested, so typing stops here until the line is
// evaluated or shortened.
constexpr std::size_t LongestTypedLine = 160;

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

int controlOf(std::uint8_t byte) {
    const int index = byte % 82;
    if (index <= 78) return 1000 + index;
    if (index == 79) return ExitButton;
    if (index == 80) return HelpButton;
    return WindowControl;
}

// A `type` line of an event script: printable ASCII as it is, every other byte escaped.
std::string scriptText(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F && ch != '\\') {
            line += ch;
        } else {
            line += std::string("\\x") + Hex[byte >> 4] + Hex[byte & 0xF];
        }
    }
    return line;
}

class Session {
  public:
    void run(ByteReader& input) {
        while (!input.done() && script_.size() < MostActions && !calculator_.window().closed()) {
            step(input);
        }
    }

  private:
    void step(ByteReader& input) {
        HeadlessWindow& window = calculator_.window();
        const std::uint8_t choice = input.next();
        if (window.question()) {
            const bool yes = choice == 0xFF;
            perform(std::string("answer ") + (yes ? "yes" : "no"), [&] { window.answer(yes); });
            return;
        }
        switch (choice % 8) {
            case 0:
            case 1: {
                const int control = controlOf(input.next());
                perform("click " + integerText(control), [&] { window.click(control); });
                break;
            }
            case 2: {
                const int control = controlOf(input.next());
                perform("focus " + integerText(control), [&] { window.focus(control); });
                break;
            }
            case 3:
                typeKey(static_cast<char>(input.next()));
                break;
            case 4: {
                // Each keystroke is an event of its own, timed and checked alone.
                const int count = input.next() % 32 + 2;
                const auto key = static_cast<char>(input.next());
                for (int i = 0; i < count; ++i)
                    typeKey(key);
                break;
            }
            case 5: {
                const int selector = Selectors[input.next() % std::size(Selectors)];
                const std::vector<std::string>& items = selectorItems(selector);
                const std::string& item = items[input.next() % items.size()];
                perform("select " + integerText(selector) + " " + cp1252ToUtf8(item),
                        [&] { window.select(selector, item); });
                break;
            }
            case 6: {
                static const char* const names[] = {"Enter", "Escape", "F1"};
                const int which = input.next() % 3;
                perform(std::string("key ") + names[which],
                        [&] { window.pressKey(static_cast<Key>(which)); });
                break;
            }
            default: {
                const int control = controlOf(input.next());
                perform("rightclick " + integerText(control), [&] { window.rightClick(control); });
                break;
            }
        }
    }

    void typeKey(char key) {
        HeadlessWindow& window = calculator_.window();
        const bool lineFull =
            window.focusedControl() == ExpressionField &&
            readTypedLine(std::string(lastLineOf(window.field(ExpressionField).text)))
                    .text.size() >= LongestTypedLine;
        if (lineFull && key != '\b') return;
        const std::string text(1, key);
        perform("type " + scriptText(text), [&] { window.type(text); });
    }

    // Runs one action, times it and checks the invariants after it.
    template <typename Action>
    void perform(std::string line, Action action) {
        script_.push_back(std::move(line));
        const auto start = threadTime();
        action();
        const auto took = threadTime() - start;
        if (took > SlowAction) {
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(took);
            fail("the last action took " + integerText(milliseconds.count()) +
                 " ms of processor time");
        }
        const std::string faults = checkInvariants(calculator_);
        if (!faults.empty()) fail(faults);
    }

    [[noreturn]] void fail(const std::string& why) const {
        std::fprintf(stderr, "\n=== the session, as an event script:\n");
        for (const std::string& line : script_) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::fprintf(stderr, "=== after its last action:\n%s\n", why.c_str());
        __builtin_trap();
    }

    HeadlessCalculator calculator_;
    std::vector<std::string> script_;
};

}  // namespace
}  // namespace abaquin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    abaquin::ByteReader input(data, size);
    abaquin::Session session;
    session.run(input);
    return 0;
}
