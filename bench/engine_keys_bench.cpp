// The cost of one keypad key after a short and after a very long session: a calculator left open
// for weeks holds 100,000 calculations in its record, and a key must cost then what it cost at the
// start. Only the key is timed; the keys that bring the calculator to it and finish the
// calculation after it are not.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/keypad_session.h"
#include "bench/median_counter.h"
#include "core/engine_state.h"
#include "numbers/operators.h"
#include "ops/editing.h"
#include "ops/operator_entry.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

using Clock = std::chrono::steady_clock;

struct KeyCase {
    const char* name;
    std::string_view before;  // the keys that make the context of the timed key
    char key;
    std::string_view after;  // the keys that finish the calculation
    double result;           // what the finished calculation gives
};

constexpr std::array<KeyCase, 6> KeyCases = {{
    {"digit", "12+", '3', "4=", 46},
    {"operator", "12", '+', "34=", 46},
    {"equals", "12+34", '=', "", 46},
    {"square_root", "12+4", 'V', "=", 4},
    {"close_parenthesis", "12x(3+4", ')', "=", 84},
    {"backspace", "12+34", '\b', "=", 15},
}};

// Puts the calculation `built` holds back into `live`: the record and everything the next key
// reads. The settings and tables are the same in both and stay.
void restoreCalculation(EngineState& live, const EngineState& built) {
    live.calculation = built.calculation;
    live.accumulator = built.accumulator;
    live.errorCode = built.errorCode;
    live.memory = built.memory;
    live.inputState = built.inputState;
}

// A calculator whose record holds a given number of calculations. Each timed calculation adds one;
// once the record has grown by more than 1% it is put back to the session as built, so the size
// measured stays the size named. Putting it back is a copy: replaying 100,000 calculations every
// thousand keys would take far longer than the keys themselves.
class Session {
  public:
    explicit Session(int calculations) : built_(display_), live_(display_) {
        setUpEngine(built_);
        clearAll(built_);
        setUpEngine(live_);
        clearAll(live_);
        enterCalculations(built_, calculations);
        const std::size_t size = built_.calculation.expressionText.size();
        sizeLimit_ = size + size / 100;
        restoreCalculation(live_, built_);
    }

    EngineState& state() { return live_; }

    void keepSize() {
        if (live_.calculation.expressionText.size() > sizeLimit_) restoreCalculation(live_, built_);
    }

  private:
    NullDisplay display_;
    EngineState built_;
    EngineState live_;
    std::size_t sizeLimit_ = 0;
};

// Times the key alone; returns the seconds it took.
double pressTimed(EngineState& state, const KeyCase& key) {
    pressKeys(state, key.before, false);
    const auto start = Clock::now();
    pressKey(state, key.key, true);
    const auto stop = Clock::now();
    pressKeys(state, key.after, false);
    return std::chrono::duration<double>(stop - start).count();
}

void timeKey(benchmark::State& bench, const KeyCase& key) {
    Session session(static_cast<int>(bench.range(0)));
    // The figure must be that of the key doing its work, not of a refusal.
    pressTimed(session.state(), key);
    const Token& token = session.state().calculation.currentToken;
    if (token.lastOp != '=' || token.result != key.result) {
        bench.SkipWithError("the calculation around the key did not give its result");
        return;
    }
    session.keepSize();
    runTimedIterations(bench, [&session, &key] {
        const double seconds = pressTimed(session.state(), key);
        session.keepSize();
        return seconds;
    });
}

}  // namespace
}  // namespace abaquin

int main(int argc, char** argv) {
    for (const abaquin::KeyCase& key : abaquin::KeyCases) {
        const std::string name = std::string("engine_key/") + key.name;
        benchmark::RegisterBenchmark(name.c_str(), abaquin::timeKey, key)
            ->ArgName("calculations")
            ->Arg(10)
            ->Arg(1000)
            ->Arg(100000)
            ->UseManualTime()
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
