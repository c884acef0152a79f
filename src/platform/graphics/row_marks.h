#pragma once

#include <vector>

namespace velmora {

// Which rows of a bitmap may hold a non-zero byte; a row never marked is known to be zero
// without being read. Marks are conservative: a row may be marked and still be zero.
class RowMarks {
public:
    // Marks rows first to end - 1 of a bitmap of the given height.
    void mark(int first, int end, int height);
    void markAll() {
        all_ = true;
        rows_.clear();
    }

    [[nodiscard]] bool marked(int row) const {
        const auto index = static_cast<std::size_t>(row);
        return all_ || (row >= 0 && index < rows_.size() && rows_[index]);
    }

private:
    bool all_ = false;
    std::vector<bool> rows_;
};

} // namespace velmora
