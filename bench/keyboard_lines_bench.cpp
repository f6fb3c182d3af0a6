// Evaluating one typed line of 10 KB, 100 KB and 1 MB: a pasted expression must cost in proportion
// to its length. The lines are random but well formed: numbers of varied lengths and decimals,
// every infix operator of the NORMAL mode, and balanced parentheses a few levels deep.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/median_counter.h"
#include "cli/one_shot.h"
#include "core/engine_state.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/keyboard_mode.h"
#include "ops/operator_entry.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

// The processor time of this thread, in seconds. A line of a megabyte takes a good part of a
// second, during which a busy machine always lends the processor to others for a while; wall time
// would count that against the long line, while the median of the short lines' many samples
// leaves it out.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Writes a random expression as a user would type it. Overflowing values would make most of the
// line an error and a restart: powers take a small exponent after a plain number, and the
// financial operators a small number of periods, so most of the line is computed.
class LineWriter {
  public:
    explicit LineWriter(unsigned seed) : random_(seed) {}

    // A line of exactly `length` bytes, '=' last.
    std::string line(std::size_t length) {
        // Room kept at the end for the filler, which makes the length exact.
        constexpr std::size_t FillerRoom = 8;
        text_.clear();
        for (;;) {
            const std::size_t before = text_.size();
            if (before != 0) text_ += pickFrom("+-");
            term(0);
            if (text_.size() + FillerRoom + 1 > length) {
                text_.resize(before);
                break;
            }
        }
        // Whole numbers added on until the length is reached; a remainder of one byte is avoided
        // because '+' alone is not a term.
        std::size_t room = length - 1 - text_.size();
        while (room > 0) {
            std::size_t digits = std::min<std::size_t>(room - 1, 6);
            if (room - (digits + 1) == 1) --digits;
            text_ += '+';
            digitsText(digits);
            room -= digits + 1;
        }
        text_ += '=';
        return text_;
    }

  private:
    static constexpr int DeepestGroup = 4;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    char pickFrom(std::string_view choices) {
        return choices[static_cast<std::size_t>(pick(0, static_cast<int>(choices.size()) - 1))];
    }

    void digitsText(std::size_t count) {
        text_ += pickFrom("123456789");
        for (std::size_t i = 1; i < count; ++i)
            text_ += pickFrom("0123456789");
    }

    void number(int longest = 6) {
        digitsText(static_cast<std::size_t>(pick(1, longest)));
        if (pick(0, 2) == 0) {
            text_ += '.';
            for (int i = pick(1, 3); i > 0; --i)
                text_ += pickFrom("0123456789");
        }
    }

    void factor(int depth) {
        const int kind = pick(0, 9);
        if (kind < 2 && depth < DeepestGroup) {
            text_ += '(';
            expression(depth + 1);
            text_ += ')';
        } else if (kind == 2) {
            number(3);
            text_ += '^';
            text_ += pickFrom("123");
        } else if (kind == 3) {
            // Payment, annuity and investment growth over 1 to 99 periods.
            number();
            text_ += pickFrom("pai");
            digitsText(static_cast<std::size_t>(pick(1, 2)));
        } else {
            number();
        }
    }

    // Products, quotients and percentages; integer division between two numbers, since it
    // refuses a dividend beyond 32 bits, which a product soon is.
    void term(int depth) {
        if (pick(0, 9) == 0) {
            number();
            text_ += 'd';
            number(3);
            return;
        }
        factor(depth);
        for (int i = pick(0, 2); i > 0; --i) {
            text_ += pickFrom("x*/%&|");
            factor(depth);
        }
    }

    void expression(int depth) {
        term(depth);
        for (int i = pick(0, 3); i > 0; --i) {
            text_ += pickFrom("+-");
            term(depth);
        }
    }

    std::mt19937 random_;
    std::string text_;
};

// A fresh calculator whose expression field has the focus, as when the user starts typing.
struct Calculator {
    Calculator() : state(display) {
        setUpEngine(state);
        clearAll(state);
        onExpressionFocus(state);
    }
    NullDisplay display;
    EngineState state;
};

// The processor time a fresh calculator takes to evaluate `line`.
double secondsToEvaluate(const std::string& line) {
    auto calculator = std::make_unique<Calculator>();
    const double start = threadSeconds();
    const bool evaluated = evaluateTypedLine(calculator->state, line);
    const double seconds = threadSeconds() - start;
    benchmark::DoNotOptimize(evaluated);
    return seconds;
}

void timeTypedLine(benchmark::State& bench) {
    const std::string line = LineWriter(20240611).line(static_cast<std::size_t>(bench.range(0)));
    // The figure must be that of a line evaluated, not of a refusal.
    {
        Calculator calculator;
        const std::size_t before = calculator.state.calculation.expressionText.size();
        if (!evaluateTypedLine(calculator.state, line) ||
            calculator.state.calculation.expressionText.size() <= before) {
            bench.SkipWithError("the typed line was not evaluated");
            return;
        }
    }
    runTimedIterations(bench, [&line] { return secondsToEvaluate(line); });
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(line.size()));
}

// A line as a terminal user writes it, `bytes` long: sums, products and quotients of small
// numbers, which the terminal reads as they stand.
std::string plainLine(std::size_t bytes) {
    constexpr std::string_view Piece = "12+3x4-5/6+";
    std::string line;
    while (line.size() + Piece.size() < bytes)
        line += Piece;
    return line + "1";
}

// abaquin-cli's one-shot form, from the expression to the printed result, against the engine
// evaluating the same line: the terminal's reading and typing of it must stay linear too.
void timeOneShot(benchmark::State& bench) {
    const std::string line = plainLine(static_cast<std::size_t>(bench.range(0)));
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (nowhere == nullptr || runOneShot({}, line, false, nowhere, nowhere) != OneShotResult) {
        bench.SkipWithError("the one-shot line was not answered");
        if (nowhere != nullptr) std::fclose(nowhere);
        return;
    }
    runTimedIterations(bench, [&] {
        const double start = threadSeconds();
        const int status = runOneShot({}, line, false, nowhere, nowhere);
        const double seconds = threadSeconds() - start;
        benchmark::DoNotOptimize(status);
        return seconds;
    });
    std::fclose(nowhere);
}

void timeEngineLine(benchmark::State& bench) {
    const std::string line = plainLine(static_cast<std::size_t>(bench.range(0))) + "=";
    runTimedIterations(bench, [&line] { return secondsToEvaluate(line); });
}

}  // namespace
}  // namespace abaquin

int main(int argc, char** argv) {
    using Timed = void (*)(benchmark::State&);
    const std::pair<const char*, Timed> oneShot[] = {{"one_shot/terminal", abaquin::timeOneShot},
                                                     {"one_shot/engine", abaquin::timeEngineLine}};
    for (const auto& [name, timed] : oneShot) {
        benchmark::RegisterBenchmark(name, timed)
            ->ArgName("bytes")
            ->Arg(100'000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("typed_line", abaquin::timeTypedLine)
        ->ArgName("bytes")
        ->Arg(10'000)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
