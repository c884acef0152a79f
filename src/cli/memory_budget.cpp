#include "cli/memory_budget.h"

#include <algorithm>

namespace velmora::cli {

MemoryBudget::Share::Share(MemoryBudget& budget, std::uint64_t bytes)
    : budget_(budget), bytes_(std::min(bytes, budget.total_)) {
    std::unique_lock lock(budget_.mutex_);
    budget_.returned_.wait(lock, [&] { return budget_.inUse_ + bytes_ <= budget_.total_; });
    budget_.inUse_ += bytes_;
}

MemoryBudget::Share::~Share() {
    {
        const std::lock_guard lock(budget_.mutex_);
        budget_.inUse_ -= bytes_;
    }
    budget_.returned_.notify_all();
}

} // namespace velmora::cli
