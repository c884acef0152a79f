#include "platform/graphics/row_marks.h"

#include <algorithm>

namespace velmora {

void RowMarks::mark(int row, ByteSpan bytes, int height) {
    if (all_ || bytes.empty() || row < 0 || row >= height) return;
    rows_.resize(static_cast<std::size_t>(height));
    Span& span = rows_[static_cast<std::size_t>(row)];
    const auto first = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.first, kWholeRow));
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.end, kWholeRow));
    if (span.end <= span.first) {
        span = {first, end};
        return;
    }
    span.first = std::min(span.first, first);
    span.end = std::max(span.end, end);
}

void RowMarks::markRows(int first, int end, int height) {
    if (all_ || end <= first) return;
    if (first <= 0 && end >= height) {
        markAll();
        return;
    }
    rows_.resize(static_cast<std::size_t>(height));
    for (int row = std::max(first, 0); row < std::min(end, height); ++row) {
        Span& span = rows_[static_cast<std::size_t>(row)];
        if (span.first == 0 && span.end == kWholeRow) continue;
        span = {0, kWholeRow};
        ++wholeRows_;
    }
    if (wholeRows_ == height) markAll();
}

ByteSpan RowMarks::marked(int row, std::size_t rowSize) const {
    if (all_) return {0, rowSize};
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    const Span& span = rows_[static_cast<std::size_t>(row)];
    return {std::min<std::size_t>(span.first, rowSize), std::min<std::size_t>(span.end, rowSize)};
}

} // namespace velmora
