#pragma once

// The Windows programs' benchmarks time a subject beside its baseline as
// timing_against_baseline.h does (both alternate in every iteration; medians and their ratio),
// but by themselves: Google Benchmark has no build for the cross compiler among the packages
// these machines install.

#include "median.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace velmora::bench {

struct Medians {
    double subjectSeconds = 0;
    double baselineSeconds = 0;
    [[nodiscard]] double ratio() const { return subjectSeconds / baselineSeconds; }
};

// prepare runs before each timed run of either, outside the timing.
template <typename Prepare, typename Subject, typename Baseline>
Medians timeAgainstBaseline(int iterations, Prepare prepare, Subject subject, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> subjectSeconds;
    std::vector<double> baselineSeconds;
    for (int i = 0; i < iterations; ++i) {
        prepare();
        baselineSeconds.push_back(timed(baseline));
        prepare();
        subjectSeconds.push_back(timed(subject));
    }
    return {median(subjectSeconds), median(baselineSeconds)};
}

inline void report(const char* name, int iterations, const Medians& medians, const char* unit, double scale) {
    std::printf("%-40s %5d runs  subject %9.3f %s  baseline %9.3f %s  ratio %5.2f\n", name, iterations,
                medians.subjectSeconds * scale, unit, medians.baselineSeconds * scale, unit, medians.ratio());
}

} // namespace velmora::bench
