#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmora::testing {

// What one piece of work cost, measured in a child process of its own so that nothing the test
// program did before (memory it freed, pages it touched) colours the figures.
struct WorkCost {
    bool finished = false; // the work returned or threw, rather than being stopped or crashing
    std::string outcome;   // "done", the message of what it threw, or why it did not finish
    double seconds = 0;    // processor time of the work
    std::uint64_t residentGrowthBytes = 0; // peak resident memory above that before the work
};

// Runs work in a forked child and reports its cost. The child is stopped after
// timeLimitSeconds (whole seconds, at least one), so work that would run for minutes fails the
// test quickly instead.
[[nodiscard]] WorkCost costInChild(const std::function<void()>& work, unsigned timeLimitSeconds);

// Sanitizer builds keep shadow memory for every allocation and fill freed blocks, so their time
// and memory figures say nothing about the program's own; cost tests skip themselves there.
[[nodiscard]] bool costFiguresAreMeaningful();

} // namespace velmora::testing
