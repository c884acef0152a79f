#include "cli/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora::cli {

void runInParallel(std::size_t count, unsigned threadCount, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto takeItems = [&] {
        for (std::size_t item = next++; item < count; item = next++) work(item);
    };
    const std::size_t helpers =
        std::min<std::size_t>(std::max(threadCount, 1U), std::max<std::size_t>(count, 1)) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(takeItems);
        } catch (const std::system_error&) {
            // The system has no more threads to give (a process limit, no memory for a stack):
            // the threads already made, this one among them, share the rest.
            break;
        }
    }
    takeItems();
}

} // namespace velmora::cli
