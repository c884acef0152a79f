#include "platform/graphics/row_marks.h"

namespace velmora {

void RowMarks::mark(int first, int end, int height) {
    if (all_ || end <= first) return;
    if (first <= 0 && end >= height) {
        markAll();
        return;
    }
    rows_.resize(static_cast<std::size_t>(height));
    for (int row = first; row < end; ++row)
        rows_[static_cast<std::size_t>(row)] = true;
}

} // namespace velmora
