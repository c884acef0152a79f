#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmora::bench {

// The middle value of the times taken: a busy machine disturbs it less than the mean.
inline double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace velmora::bench
