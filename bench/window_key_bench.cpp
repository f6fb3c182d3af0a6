// A keypad key in the real window after a short and after a very long session: from the mouse
// press on the button to the fields updated and drawn. Each iteration clicks a short calculation,
// "1 + 2 =", and only the clicks are timed. The same program times keys typed at the end of a
// long line in the expression field, and a long line pasted there and calculated with Enter,
// beside the same paste and Enter given to abaquin-cli's calculator and the same characters laid
// out by Qt alone; and a keypad key and a typed digit in the window keeping its record journal,
// against the same window without it, with the journal's sync on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/keypad_session.h"
#include "bench/median_counter.h"
#include "ops/editing.h"
#include "ops/output.h"
#include "ui/controls.h"
#include "ui/qt/keypad_dialog.h"
#include "ui/qt/widget_script.h"
#include "ui/script/headless_calculator.h"
#include "ui/user_actions.h"

namespace abaquin {
namespace {

using Clock = std::chrono::steady_clock;

// The keys 1, +, 2 and =.
constexpr std::array<int, 4> CalculationClicks = {1004, 1013, 1005, 1000};
constexpr double CalculationResult = 3;

// The window's calculator with a record of a given number of calculations, entered through the
// engine and then shown once, as the window would show it after that many calculations. Each timed
// calculation adds to it; once the record has grown by more than `growthPercent` it is built again.
class WindowSession {
  public:
    WindowSession(KeypadDialog& dialog, int calculations, int growthPercent = 1)
        : dialog_(dialog), calculations_(calculations), growthPercent_(growthPercent) {
        build();
    }

    // True when the record was built again.
    bool keepSize() {
        if (dialog_.state().calculation.expressionText.size() <= sizeLimit_) return false;
        build();
        return true;
    }

  private:
    void build() {
        EngineState& state = dialog_.state();
        clearAll(state);
        enterCalculations(state, calculations_);
        showExpression(state);
        QApplication::processEvents();
        const std::size_t size = state.calculation.expressionText.size();
        sizeLimit_ = size + size * static_cast<std::size_t>(growthPercent_) / 100;
    }

    KeypadDialog& dialog_;
    int calculations_;
    int growthPercent_;
    std::size_t sizeLimit_ = 0;
};

// Clicks the calculation; returns the seconds the clicks took, the pending work Qt does after each
// one included.
double clickCalculation(KeypadDialog& dialog) {
    std::chrono::duration<double> spent{};
    for (const int control : CalculationClicks) {
        QWidget* button = dialog.control(control);
        const QPoint centre = button->rect().center();
        const auto start = Clock::now();
        clickWidget(button, centre);
        spent += Clock::now() - start;
    }
    return spent.count();
}

void timeCalculation(benchmark::State& bench, KeypadDialog* dialog) {
    WindowSession session(*dialog, static_cast<int>(bench.range(0)));
    // The figure must be that of clicks that calculate and of a field that shows the whole
    // record.
    const std::size_t before = dialog->state().calculation.expressionText.size();
    clickCalculation(*dialog);
    const EngineState& state = dialog->state();
    if (state.calculation.expressionText.size() <= before ||
        state.calculation.currentToken.lastOp != '=' ||
        state.calculation.currentToken.result != CalculationResult) {
        bench.SkipWithError("the clicks did not calculate 1 + 2");
        return;
    }
    if (dialog->expressionFieldText() != state.calculation.expressionText.text()) {
        bench.SkipWithError("the expression field does not show the record");
        return;
    }
    session.keepSize();
    runTimedIterations(bench, [&session, dialog] {
        const double seconds = clickCalculation(*dialog);
        session.keepSize();
        return seconds;
    });
}

void sendKey(QWidget* field, int key, const QString& text, Qt::KeyboardModifiers modifiers);

// A typed line of `length` characters at the end of the expression field, pasted there as a user
// would, with or without blanks between its terms.
void pasteLine(KeypadDialog& dialog, std::size_t length, bool blanks) {
    QWidget* field = dialog.control(ExpressionField);
    clickWidget(field, field->rect().center());
    const std::string term = blanks ? "1 + 2 " : "1+2";
    std::string line;
    while (line.size() + term.size() <= length)
        line += term;
    line.resize(length, '1');
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    sendKey(field, Qt::Key_V, {}, Qt::ControlModifier);
    QApplication::processEvents();
}

void sendKey(QWidget* field, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(field, &release);
    QApplication::processEvents();
}

// How many digits are typed and then taken back in turn: enough for the end of the line to cross
// the field's wraps, so that both lengths are measured over the same mix of places in a line.
constexpr int TypedRun = 64;

// Digits typed at the end of a field, a run of them and then a run of Backspaces taking them back,
// in turn: `next` presses the keys of the runs until it has pressed a key of the kind timed, and
// returns the seconds that key took, the pending drawing included.
class TypedRuns {
  public:
    TypedRuns(QWidget* field, bool timeBackspace) : field_(field), timeBackspace_(timeBackspace) {}

    double next() {
        for (;;) {
            if (!erasing_ && typed_ == TypedRun) erasing_ = true;
            if (erasing_ && typed_ == 0) erasing_ = false;
            if (erasing_) {
                --typed_;
                if (timeBackspace_) return timed(Qt::Key_Backspace, {});
                sendKey(field_, Qt::Key_Backspace, {}, {});
            } else {
                ++typed_;
                if (!timeBackspace_) return timed(Qt::Key_1, QStringLiteral("1"));
                sendKey(field_, Qt::Key_1, QStringLiteral("1"), {});
            }
        }
    }

  private:
    double timed(int key, const QString& text) const {
        const auto start = Clock::now();
        sendKey(field_, key, text, {});
        const std::chrono::duration<double> spent = Clock::now() - start;
        return spent.count();
    }

    QWidget* field_;
    bool timeBackspace_;
    int typed_ = 0;  // digits at the end of the line, before the run is taken back
    bool erasing_ = false;
};

// One typed digit, or one Backspace, at the end of the focused field. The digits of a run are
// typed one by one and then taken back one by one; only the one kind of key is timed.
void timeTypedKeys(benchmark::State& bench, bool backspace) {
    TypedRuns runs(QApplication::focusWidget(), backspace);
    runTimedIterations(bench, [&runs] { return runs.next(); });
}

// Keys at the end of a typed line of N characters.
void timeTypedKey(benchmark::State& bench, KeypadDialog* dialog, bool blanks, bool backspace) {
    const auto length = static_cast<std::size_t>(bench.range(0));
    clearAll(dialog->state());
    pasteLine(*dialog, length, blanks);
    if (dialog->expressionFieldText().size() != length) {
        bench.SkipWithError("the pasted line is not in the expression field");
        return;
    }
    timeTypedKeys(bench, backspace);
}

// Digits at the end of a typed line of 100 characters that goes on from the record of N keypad
// calculations, as it does when the user clicks into the field after using the keypad.
void timeTypedAfterRecord(benchmark::State& bench, KeypadDialog* dialog) {
    const WindowSession session(*dialog, static_cast<int>(bench.range(0)));
    const std::string record = dialog->state().calculation.expressionText.text();
    pasteLine(*dialog, 100, true);
    const std::string shown = dialog->expressionFieldText();
    if (shown.size() != record.size() + 100 || !shown.starts_with(record)) {
        bench.SkipWithError("the pasted line does not follow the record in the expression field");
        return;
    }
    timeTypedKeys(bench, false);
}

// "1+1+…+1", with blanks around each '+' or without, as long as it can be without passing
// `length` characters: the sum, the number of ones, shows that the whole line was calculated.
struct OnesLine {
    std::string text;
    double sum = 0;
};

OnesLine onesLine(std::size_t length, bool blanks) {
    const std::string_view plus = blanks ? " + " : "+";
    OnesLine line{"1", 1};
    while (line.text.size() + plus.size() + 1 <= length) {
        line.text += plus;
        line.text += '1';
        ++line.sum;
    }
    return line;
}

// The line pasted with Ctrl+V into the focused expression field of the real window, and Enter,
// both key events, the pending drawing included. The copy into the clipboard, which the user made
// elsewhere, and the clearing of the calculation before each paste are not timed.
void timePastedLine(benchmark::State& bench, KeypadDialog* dialog, bool blanks) {
    const OnesLine line = onesLine(static_cast<std::size_t>(bench.range(0)), blanks);
    const QString pasted = QString::fromLatin1(line.text.data(), std::ssize(line.text));
    QWidget* field = dialog->control(ExpressionField);
    clickWidget(field, field->rect().center());
    const auto clearAndCopy = [dialog, &pasted] {
        clearAll(dialog->state());
        QApplication::processEvents();
        QGuiApplication::clipboard()->setText(pasted);
    };
    const auto paste = [field] { sendKey(field, Qt::Key_V, {}, Qt::ControlModifier); };
    const auto enter = [field] { sendKey(field, Qt::Key_Return, QStringLiteral("\r"), {}); };

    // The figure must be that of the whole line, pasted into the field that has the focus and
    // calculated.
    clearAndCopy();
    paste();
    if (QApplication::focusWidget() != field || dialog->expressionFieldText() != line.text) {
        bench.SkipWithError("the line was not pasted into the focused expression field");
        return;
    }
    enter();
    if (dialog->state().calculation.currentToken.result != line.sum ||
        QApplication::focusWidget() != field) {
        bench.SkipWithError("Enter did not calculate the pasted line");
        return;
    }
    runTimedIterations(bench, [&] {
        clearAndCopy();
        const auto start = Clock::now();
        paste();
        enter();
        const std::chrono::duration<double> spent = Clock::now() - start;
        return spent.count();
    });
}

// A line of 10,000 characters without blanks pasted at the end of the record of N keypad
// calculations and calculated with Enter: the record is written again from the line on, the
// record before it untouched. The record grows by each line; the building of it again is not
// timed.
void timePastedAfterRecord(benchmark::State& bench, KeypadDialog* dialog) {
    const OnesLine line = onesLine(10000, false);
    const QString pasted = QString::fromLatin1(line.text.data(), std::ssize(line.text));
    WindowSession session(*dialog, static_cast<int>(bench.range(0)), 25);
    QWidget* field = dialog->control(ExpressionField);
    const auto takeField = [field] {
        clickWidget(field, field->rect().center());
        QApplication::processEvents();
    };
    const auto pasteAndEnter = [field] {
        sendKey(field, Qt::Key_V, {}, Qt::ControlModifier);
        sendKey(field, Qt::Key_Return, QStringLiteral("\r"), {});
    };
    takeField();
    QGuiApplication::clipboard()->setText(pasted);
    const std::size_t before = dialog->state().calculation.expressionText.size();
    pasteAndEnter();
    const EngineState& state = dialog->state();
    if (state.calculation.currentToken.result != line.sum ||
        state.calculation.expressionText.size() <= before ||
        dialog->expressionFieldText() != state.calculation.expressionText.text()) {
        bench.SkipWithError("Enter did not calculate the line pasted after the record");
        return;
    }
    runTimedIterations(bench, [&] {
        if (session.keepSize()) takeField();
        QGuiApplication::clipboard()->setText(pasted);
        const auto start = Clock::now();
        pasteAndEnter();
        const std::chrono::duration<double> spent = Clock::now() - start;
        return spent.count();
    });
}

// The same paste and Enter given to the calculator abaquin-cli plays its scripts on: the same
// window model and engine behind a window of plain fields, without the toolkit. Not the one-shot
// `abaquin-cli EXPRESSION` process: it types its line a character at a time, each character
// reads the line back, and at 100,000 characters it takes seconds, which would make the window's
// goal an empty one; nor the process around it, whose start-up would drown the line's cost.
void timeHeadlessPastedLine(benchmark::State& bench, bool blanks) {
    const OnesLine line = onesLine(static_cast<std::size_t>(bench.range(0)), blanks);
    HeadlessCalculator calculator;
    HeadlessWindow& window = calculator.window();
    const auto pasteAndEnter = [&window, &line] {
        return window.paste(line.text).has_value() || window.pressKey(Key::Enter).has_value();
    };
    if (window.focus(ExpressionField).has_value() || pasteAndEnter() ||
        calculator.state().calculation.currentToken.result != line.sum) {
        bench.SkipWithError("abaquin-cli's calculator did not calculate the pasted line");
        return;
    }
    runTimedIterations(bench, [&] {
        clearAll(calculator.state());
        const auto start = Clock::now();
        const bool refused = pasteAndEnter();
        const std::chrono::duration<double> spent = Clock::now() - start;
        if (refused) bench.SkipWithError("abaquin-cli's calculator refused the paste");
        return spent.count();
    });
}

// Where each line of `text` starts, laid out whole in one QTextLayout as a paragraph of `field`.
std::vector<int> wholeLayoutLines(const QString& text, const QPlainTextEdit& field,
                                  const QTextOption& option) {
    const QTextDocument* document = field.document();
    const qreal width = field.viewport()->width() - 2 * document->documentMargin();
    QTextLayout layout(text, document->defaultFont());
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// The record the calculator writes for a pasted line and Enter, as abaquin-cli's window shows it.
std::string recordOf(const std::string& line) {
    HeadlessCalculator calculator;
    calculator.window().focus(ExpressionField);
    calculator.window().paste(line);
    calculator.window().pressKey(Key::Enter);
    return calculator.window().field(ExpressionField).text;
}

// The least the window can spend on a pasted line and Enter, whatever it does around them: Qt
// laying out whole, in one QTextLayout each with the expression field's font and width, the
// characters it must show, the pasted line and the record Enter writes in its place. Where no
// line may break at a word, Qt's own line breaking looks ahead to the end of the text for every
// line before it breaks anywhere, which makes one layout of a long line cost the square of its
// length; told to break anywhere, Qt breaks at the same places without the look-ahead, as the
// field itself does. The floor is those layouts, Qt at its best, checked to give the same lines.
void timeWholeLayout(benchmark::State& bench, const QWidget* expressionField, bool blanks) {
    const OnesLine line = onesLine(static_cast<std::size_t>(bench.range(0)), blanks);
    const QString text = QString::fromLatin1(line.text.data(), std::ssize(line.text));
    const auto* field = qobject_cast<const QPlainTextEdit*>(expressionField);
    if (field == nullptr) {
        bench.SkipWithError("the expression field is not a QPlainTextEdit");
        return;
    }
    const QTextOption fieldOption = field->document()->defaultTextOption();
    QTextOption option = fieldOption;
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
        QTextBoundaryFinder(QTextBoundaryFinder::Line, text).toNextBoundary() >= text.size()) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    }
    // The same lines as the field's own breaking, compared over a start of the text short enough
    // for the look-ahead; and lines at all, or the floor would be that of a line never wrapped.
    const QString start = text.left(10000);
    const std::vector<int> lines = wholeLayoutLines(start, *field, option);
    if (lines.size() < 2 || lines != wholeLayoutLines(start, *field, fieldOption)) {
        bench.SkipWithError("the layout does not wrap the line as the expression field does");
        return;
    }
    const std::string record = recordOf(line.text);
    const QString recordText = QString::fromLatin1(record.data(), std::ssize(record));
    runTimedIterations(bench, [&text, &recordText, field, &option, &fieldOption] {
        const auto started = Clock::now();
        benchmark::DoNotOptimize(wholeLayoutLines(text, *field, option));
        benchmark::DoNotOptimize(wholeLayoutLines(recordText, *field, fieldOption));
        const std::chrono::duration<double> spent = Clock::now() - started;
        return spent.count();
    });
}

// ---------------------------------------------------------------------------------------------
// The record journal: the same keys in a window that keeps its record on disk and in one that does
// not.

// The windows the journal is judged with; `others` is the window the other benchmarks use, made
// active again when these are done.
struct JournalWindows {
    KeypadDialog* off;
    KeypadDialog* on;
    KeypadDialog* others;
};

// The bytes of the journals in the state folder, which only the window `on` writes to.
std::uintmax_t journalBytes() {
    const char* home = std::getenv("XDG_STATE_HOME");
    if (home == nullptr) return 0;
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& item :
         std::filesystem::directory_iterator(std::filesystem::path(home) / "abaquin", error)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with("record-") && name.ends_with(".journal"))
            bytes += item.file_size(error);
    }
    return bytes;
}

// Whether `window` shows, and its journal holds when `journal`, the whole record; an error text
// when not.
const char* recordKept(KeypadDialog& window, bool journal) {
    const std::string& record = window.state().calculation.expressionText.text();
    if (window.expressionFieldText().substr(0, record.size()) != record)
        return "the expression field does not show the record";
    // A journal that failed holds no more than its header: its bytes are the record's only when
    // it keeps it.
    if (journal && journalBytes() < record.size()) return "the journal does not hold the record";
    return nullptr;
}

// How each window is timed in its turn: `key` is timed `times` times, each time pressing `keys`
// keys.
struct Turn {
    int times;
    int keys;
};

// Runs the benchmark's iterations over both windows: each iteration makes each window active in
// turn, as the user does by clicking on it, waits for the redrawing that starts, and times `key`
// in it, the two windows taking turns at going first. A burst of load on a shared machine so
// falls on both sides alike; making a window active redraws it whole, so that is done once for a
// few keys. `key` returns the seconds its work took, which count in the iteration's time; each
// sample is those seconds per key. Each side's median is a counter of its own, "off_median_ns"
// and "on_median_ns", and their ratio, taken over the same stretch of time, is "on_per_off".
template <class Key>
void runJournalPairs(benchmark::State& bench, const JournalWindows& windows, Turn turn, Key key) {
    std::vector<double> off;
    std::vector<double> on;
    bool onFirst = false;
    for (auto _ : bench) {
        double spent = 0;
        for (const bool journal : {onFirst, !onFirst}) {
            KeypadDialog& window = journal ? *windows.on : *windows.off;
            window.showActive();
            QApplication::processEvents();
            for (int time = 0; time < turn.times; ++time) {
                const double seconds = key(window, journal);
                (journal ? on : off).push_back(seconds / turn.keys);
                spent += seconds;
            }
        }
        onFirst = !onFirst;
        bench.SetIterationTime(spent);
    }
    if (off.empty() || on.empty()) return;
    const double offMedian = median(std::move(off));
    const double onMedian = median(std::move(on));
    bench.counters["off_median_ns"] = offMedian * 1e9;
    bench.counters["on_median_ns"] = onMedian * 1e9;
    bench.counters["on_per_off"] = onMedian / offMedian;
}

// The other benchmarks find their own window active and the journal's two hidden.
void putAway(const JournalWindows& windows) {
    windows.off->hide();
    windows.on->hide();
    windows.others->showActive();
}

// One keypad key with the journal and without, after N calculations: "1 + 2 =" clicked in each
// window, each key timed from its press to the window drawn, the journal's entry written
// included, and the mean of the four keys taken as the key's time. The journal's sync is left to
// its timer, which runs wherever the event loop meets it: one key in half a second at most pays
// for it, which a median does not see; the sync is timed on its own (timeJournalSync).
void timeJournalKeypad(benchmark::State& bench, JournalWindows windows) {
    const int calculations = static_cast<int>(bench.range(0));
    windows.off->showActive();
    WindowSession offSession(*windows.off, calculations);
    windows.on->showActive();
    WindowSession onSession(*windows.on, calculations);
    for (const bool journal : {false, true}) {
        KeypadDialog& window = journal ? *windows.on : *windows.off;
        window.showActive();
        const std::size_t before = window.state().calculation.expressionText.size();
        clickCalculation(window);
        const EngineState& state = window.state();
        if (state.calculation.expressionText.size() <= before ||
            state.calculation.currentToken.result != CalculationResult) {
            bench.SkipWithError("the clicks did not calculate 1 + 2");
            putAway(windows);
            return;
        }
        if (const char* fault = recordKept(window, journal)) {
            bench.SkipWithError(fault);
            putAway(windows);
            return;
        }
    }
    runJournalPairs(bench, windows, {4, static_cast<int>(CalculationClicks.size())},
                    [&](KeypadDialog& window, bool journal) {
                        const double seconds = clickCalculation(window);
                        (journal ? onSession : offSession).keepSize();
                        return seconds;
                    });
    putAway(windows);
}

// One digit typed at the end of a typed line of 100 characters that goes on from the record of N
// calculations, with the journal and without: digits typed and taken back in runs, as
// timeTypedKeys types them, in each window in turn; only the digits are timed.
void timeJournalTyped(benchmark::State& bench, JournalWindows windows) {
    const int calculations = static_cast<int>(bench.range(0));
    std::optional<WindowSession> sessions[2];
    std::optional<TypedRuns> runs[2];
    for (const bool journal : {false, true}) {
        KeypadDialog& window = journal ? *windows.on : *windows.off;
        window.showActive();
        sessions[journal].emplace(window, calculations);
        const std::string record = window.state().calculation.expressionText.text();
        pasteLine(window, 100, true);
        QWidget* field = window.control(ExpressionField);
        if (QApplication::focusWidget() != field ||
            window.expressionFieldText().size() != record.size() + 100) {
            bench.SkipWithError("the pasted line does not follow the record in the focused field");
            putAway(windows);
            return;
        }
        if (const char* fault = recordKept(window, journal)) {
            bench.SkipWithError(fault);
            putAway(windows);
            return;
        }
        runs[journal].emplace(field, false);
    }
    runJournalPairs(bench, windows, {16, 1},
                    [&runs](KeypadDialog&, bool journal) { return runs[journal]->next(); });
    putAway(windows);
}

// The journal's sync after a calculation, as its timer runs it: the event loop is held for that
// long, and a key pressed meanwhile waits. The calculation "1 + 2 =" is clicked, untimed; then the
// timer it started is stopped and what its timeout does is done at once, timed.
void timeJournalSync(benchmark::State& bench, JournalWindows windows) {
    KeypadDialog& window = *windows.on;
    window.showActive();
    WindowSession session(window, static_cast<int>(bench.range(0)));
    // The window's one single-shot timer of half a second is the journal's.
    QTimer* timer = nullptr;
    int found = 0;
    for (QTimer* child : window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (child->isSingleShot() && child->interval() == 500) {
            timer = child;
            ++found;
        }
    }
    const auto sync = [timer] {
        timer->stop();
        return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    };
    clickCalculation(window);
    const char* fault = found != 1           ? "the window has no journal timer of its own"
                        : !timer->isActive() ? "a calculation did not start the journal's timer"
                        : !sync()            ? "the journal's timer cannot be run"
                                             : recordKept(window, true);
    if (fault != nullptr) {
        bench.SkipWithError(fault);
        putAway(windows);
        return;
    }
    runTimedIterations(bench, [&] {
        clickCalculation(window);
        session.keepSize();
        const auto start = Clock::now();
        sync();
        const std::chrono::duration<double> spent = Clock::now() - start;
        return spent.count();
    });
    putAway(windows);
}

// A benchmark run at each of `sizes`, its argument called `name`, timed by its iterations.
void timedSizes(benchmark::internal::Benchmark* registered, const char* name,
                std::initializer_list<std::int64_t> sizes) {
    registered->ArgName(name)->UseManualTime()->Unit(benchmark::kMicrosecond);
    for (const std::int64_t size : sizes)
        registered->Arg(size);
}

// A state folder of the run's own, named in XDG_STATE_HOME; nullopt when none could be made.
std::optional<std::filesystem::path> makeStateHome() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "abaquin-bench-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    if (setenv("XDG_STATE_HOME", pattern.c_str(), 1) != 0) return std::nullopt;
    return std::filesystem::path(pattern);
}

// Makes the windows, registers the benchmarks and runs them.
int runBenchmarks(int argc, char** argv) {
    // No display is needed: the window is drawn into memory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeypadDialog dialog;
    if (!dialog.setUp()) {
        std::fputs("window_key_bench: the window's pictures cannot be loaded\n", stderr);
        return 1;
    }
    // The buttons take the focus of a click only once the window is active.
    dialog.showActive();

    // The same window without its journal and with it, for the journal's benchmarks, which show
    // them; the journal is kept in the run's own state folder (makeStateHome), never the user's.
    KeypadDialog withoutJournal;
    KeypadDialog withJournal;
    if (!withoutJournal.setUp() || !withJournal.setUp()) {
        std::fputs("window_key_bench: the window's pictures cannot be loaded\n", stderr);
        return 1;
    }
    withJournal.keepRecord();
    const JournalWindows journalWindows{&withoutJournal, &withJournal, &dialog};

    timedSizes(benchmark::RegisterBenchmark("window_key/calculation", timeCalculation, &dialog),
               "calculations", {10, 100000});
    for (const bool blanks : {true, false}) {
        const std::string suffix = blanks ? "_blanks" : "_no_blanks";
        for (const bool backspace : {false, true}) {
            const std::string name =
                std::string("window_typing/") + (backspace ? "backspace" : "digit") + suffix;
            timedSizes(benchmark::RegisterBenchmark(name.c_str(), timeTypedKey, &dialog, blanks,
                                                    backspace),
                       "characters", {100, 100000});
        }
        // A long paste takes tens of milliseconds: each run is given a second, so that its
        // median is taken over a score of pastes rather than two.
        timedSizes(benchmark::RegisterBenchmark(("window_paste/window" + suffix).c_str(),
                                                timePastedLine, &dialog, blanks)
                       ->MinTime(1),
                   "characters", {100, 100000});
        timedSizes(benchmark::RegisterBenchmark(("window_paste/headless" + suffix).c_str(),
                                                timeHeadlessPastedLine, blanks)
                       ->MinTime(1),
                   "characters", {100000});
    }
    // The floor the paste without blanks is judged against.
    timedSizes(benchmark::RegisterBenchmark("window_paste/qt_layout_no_blanks", timeWholeLayout,
                                            dialog.control(ExpressionField), false)
                   ->MinTime(1),
               "characters", {100000});
    timedSizes(benchmark::RegisterBenchmark("window_typing/digit_after_record",
                                            timeTypedAfterRecord, &dialog),
               "calculations", {10, 100000});
    timedSizes(
        benchmark::RegisterBenchmark("window_paste/after_record", timePastedAfterRecord, &dialog),
        "calculations", {10, 100000});
    // The journal's rows judge a difference of a few percent: each run is given a third of a
    // second, so that each side's median is taken over a hundred calculations or more.
    timedSizes(
        benchmark::RegisterBenchmark("window_journal/keypad", timeJournalKeypad, journalWindows)
            ->MinTime(0.3),
        "calculations", {10, 100000});
    timedSizes(
        benchmark::RegisterBenchmark("window_journal/typed", timeJournalTyped, journalWindows)
            ->MinTime(0.3),
        "calculations", {10, 100000});
    timedSizes(benchmark::RegisterBenchmark("window_journal/sync", timeJournalSync, journalWindows),
               "calculations", {10, 100000});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace
}  // namespace abaquin

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // A window keeping its record writes under $XDG_STATE_HOME: a folder of this run's own, made
    // before any window is, and removed at the end.
    const std::optional<std::filesystem::path> stateHome = abaquin::makeStateHome();
    if (!stateHome) {
        std::fputs("window_key_bench: no temporary folder could be made\n", stderr);
        return 1;
    }
    const int status = abaquin::runBenchmarks(argc, argv);
    std::error_code error;
    std::filesystem::remove_all(*stateHome, error);
    return status;
}
