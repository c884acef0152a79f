#pragma once

#include <cstddef>
#include <functional>

namespace velmora::cli {

// Runs work(i) for every i below count on threadCount threads (at least one, never more than
// count), the calling thread being one of them; each thread takes the next index as soon as it
// is free, so a slow item does not hold up the others. A thread the system cannot make leaves
// the work to those it made (at the least the calling thread). Returns when every item is done.
// work must not throw.
void runInParallel(std::size_t count, unsigned threadCount, const std::function<void(std::size_t)>& work);

} // namespace velmora::cli
