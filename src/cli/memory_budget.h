#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velmora::cli {

// Memory shared out between threads that each need a known amount for a while: a thread takes
// its share before the work and gives it back after, and waits while the rest of the budget is
// out. A need larger than the whole budget takes the whole budget, so it runs alone rather than
// never. Batch decodes no more pictures at once than its budget holds this way, whatever the
// number of threads.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : total_(bytes) {}

    // Holds its bytes of the budget from construction to destruction.
    class Share {
    public:
        Share(MemoryBudget& budget, std::uint64_t bytes);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        MemoryBudget& budget_;
        std::uint64_t bytes_;
    };

private:
    std::mutex mutex_;
    std::condition_variable returned_;
    const std::uint64_t total_;
    std::uint64_t inUse_ = 0;
};

} // namespace velmora::cli
