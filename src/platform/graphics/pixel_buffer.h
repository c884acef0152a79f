#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace velmora {

// A bitmap's pixel bytes: a plain value that starts out all zero. The memory comes from calloc
// and no byte is set one by one, because a large calloc gets fresh pages from the system that
// read as zero and take up memory only once written (Linux maps them lazily; the Windows heap
// hands large blocks out the same way). A header that declares far more pixels than its file
// holds therefore costs only the pages the file's bytes land on. Copies are real copies.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // size bytes, every one zero. Throws std::bad_alloc when the system has no room.
    explicit PixelBuffer(std::size_t size);

    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer() = default;

    [[nodiscard]] std::uint8_t* data() { return bytes_.get(); }
    [[nodiscard]] const std::uint8_t* data() const { return bytes_.get(); }
    [[nodiscard]] std::size_t size() const { return size_; }

    [[nodiscard]] std::span<std::uint8_t> bytes() { return {bytes_.get(), size_}; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    struct FreeMemory {
        void operator()(std::uint8_t* memory) const noexcept { std::free(memory); }
    };

    std::unique_ptr<std::uint8_t[], FreeMemory> bytes_;
    std::size_t size_ = 0;
};

} // namespace velmora
