#pragma once

// Times an operation beside its baseline, the plainest work over the same memory, in the same
// run: both alternate in every iteration, so they see the same caches and the same load on the
// machine. The benchmark's own time is the operation's; the counters give the medians of both,
// which a busy machine disturbs less than the means, and their ratio, the figure each speed goal
// is stated in.

#include "median.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace velmora::bench {

// prepare runs before each timed operation, outside the timing: for operations that change
// their input in place and need it restored, or pending work to be finished first.
template <typename Prepare, typename Operation, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, Prepare prepare, Operation operation, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    const auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> operationSeconds;
    std::vector<double> baselineSeconds;
    for (auto _ : state) {
        prepare();
        const Clock::time_point baselineStart = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        baselineSeconds.push_back(secondsSince(baselineStart));
        prepare();
        benchmark::ClobberMemory();
        const Clock::time_point operationStart = Clock::now();
        operation();
        benchmark::ClobberMemory();
        operationSeconds.push_back(secondsSince(operationStart));
        state.SetIterationTime(operationSeconds.back());
    }
    if (operationSeconds.empty()) return;
    const double baselineMedian = median(baselineSeconds);
    const double operationMedian = median(operationSeconds);
    state.counters["baseline_median_us"] = baselineMedian * 1e6;
    state.counters["subject_median_us"] = operationMedian * 1e6;
    state.counters["ratio"] = operationMedian / baselineMedian;
}

template <typename Operation, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, Operation operation, Baseline baseline) {
    timeAgainstBaseline(
        state, [] {}, operation, baseline);
}

} // namespace velmora::bench
