#pragma once

// Times an operation beside its baseline, the plainest loop over the same memory, in the same
// run: both alternate in every iteration, so they see the same caches and the same load on the
// machine. The benchmark's own time is the operation's; the counters give the baseline's time
// per iteration and the ratio of the two, the figure each speed goal is stated in.

#include <benchmark/benchmark.h>

#include <chrono>

namespace velmora::bench {

// prepare runs before each timed operation, outside the timing: for operations that change
// their input in place and need it restored.
template <typename Prepare, typename Operation, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, Prepare prepare, Operation operation, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    const auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double operationSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point baselineStart = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        baselineSeconds += secondsSince(baselineStart);
        prepare();
        benchmark::ClobberMemory();
        const Clock::time_point operationStart = Clock::now();
        operation();
        benchmark::ClobberMemory();
        const double seconds = secondsSince(operationStart);
        operationSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_us"] = benchmark::Counter(baselineSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = operationSeconds / baselineSeconds;
}

template <typename Operation, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, Operation operation, Baseline baseline) {
    timeAgainstBaseline(state, [] {}, operation, baseline);
}

} // namespace velmora::bench
