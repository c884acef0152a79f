#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// Bytes first to end - 1 of one row.
struct ByteSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    [[nodiscard]] bool empty() const { return end <= first; }
};

// Which bytes of each row of a bitmap may be non-zero; a byte outside its row's span is known to
// be zero without being read. Marks are conservative: a marked byte may still be zero. Each row
// keeps one span, which grows to cover every part marked in it.
class RowMarks {
public:
    // Marks the bytes of one row of a bitmap of the given height.
    void mark(int row, ByteSpan bytes, int height);
    // Marks whole rows first to end - 1.
    void markRows(int first, int end, int height);
    void markAll() {
        all_ = true;
        rows_.clear();
        rows_.shrink_to_fit();
    }

    // The bytes of the row that may be non-zero, within a row of rowSize bytes.
    [[nodiscard]] ByteSpan marked(int row, std::size_t rowSize) const;
    // Every byte of every row may be non-zero.
    [[nodiscard]] bool all() const { return all_; }

private:
    // A row's span in 32 bits a bound, as no row of a bitmap passes 2^32 bytes; a bitmap of the
    // longest side keeps 512 KiB of them at most, and only while it is not marked whole.
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };
    static constexpr std::uint32_t kWholeRow = 0xFFFF'FFFF;

    bool all_ = false;
    std::vector<Span> rows_;
    // Rows marked whole so far; once every row is, the per-row spans give way to all_.
    int wholeRows_ = 0;
};

} // namespace velmora
