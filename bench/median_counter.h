// The median of the timed samples of one run, as the counter "median_ns", or one named for each
// side of a run that times two things side by side. On a shared machine a key of a tenth of a
// microsecond that the scheduler interrupts takes milliseconds; a mean over thousands of keys
// follows those interruptions, the median follows the keys.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace abaquin {

inline void reportMedian(benchmark::State& bench, std::vector<double> seconds,
                         const char* counter = "median_ns") {
    if (seconds.empty()) return;
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    bench.counters[counter] = *middle * 1e9;
}

// Runs the benchmark's iterations, each timing its own work: `iteration` returns the seconds to
// count, which make the iteration's time and the median.
template <class Iteration>
void runTimedIterations(benchmark::State& bench, Iteration iteration) {
    std::vector<double> samples;
    for (auto _ : bench) {
        const double seconds = iteration();
        bench.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    reportMedian(bench, std::move(samples));
}

}  // namespace abaquin
