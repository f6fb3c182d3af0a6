// The median of the timed samples of one run, as the counter "median_ns". On a shared machine a
// key of a tenth of a microsecond that the scheduler interrupts takes milliseconds; a mean over
// thousands of keys follows those interruptions, the median follows the keys.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace abaquin {

// The median of samples that are not empty.
inline double median(std::vector<double> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

inline void reportMedian(benchmark::State& bench, std::vector<double> seconds) {
    if (seconds.empty()) return;
    bench.counters["median_ns"] = median(std::move(seconds)) * 1e9;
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
