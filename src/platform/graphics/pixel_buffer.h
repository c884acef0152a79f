#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace velmora {

// A bitmap's pixel bytes: a plain value that starts out all zero. The memory comes from calloc
// and no byte is set one by one, because a large calloc gets fresh pages from the system that
// read as zero and take up memory only once written (Linux maps them lazily; the Windows heap
// hands large blocks out the same way). A header that declares far more pixels than its file
// holds therefore costs only the pages the file's bytes land on. Copies are real copies.
//
// A buffer may instead take over bytes already in memory, such as a file a reader has turned into
// pixel rows where it lay: fresh memory costs a page fault per page on its first touch, which
// for a whole picture takes longer than decoding it.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // size bytes, every one zero. Throws std::bad_alloc when the system has no room.
    explicit PixelBuffer(std::size_t size);
    // The first size bytes of bytes, where they are, without a copy. Throws std::invalid_argument
    // when bytes holds fewer.
    PixelBuffer(std::vector<std::uint8_t>&& bytes, std::size_t size);

    // Keeps the first size bytes and gives the rest back to the allocator where it can. Throws
    // std::invalid_argument for a size beyond the buffer's.
    void shrink(std::size_t size);

    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer() = default;

    [[nodiscard]] std::uint8_t* data() { return data_; }
    [[nodiscard]] const std::uint8_t* data() const { return data_; }
    [[nodiscard]] std::size_t size() const { return size_; }

    [[nodiscard]] std::span<std::uint8_t> bytes() { return {data_, size_}; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    struct FreeMemory {
        void operator()(std::uint8_t* memory) const noexcept { std::free(memory); }
    };

    // The bytes live in one of the two: memory of its own, or the vector it took over (a vector
    // keeps its bytes where they are when it is moved).
    std::unique_ptr<std::uint8_t[], FreeMemory> allocated_;
    std::vector<std::uint8_t> taken_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace velmora
