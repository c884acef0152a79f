#include "platform/graphics/pixel_buffer.h"

#include <cstring>
#include <new>
#include <utility>

namespace velmora {
namespace {

// calloc may answer a request for no bytes with a null pointer; that is an empty buffer, not a
// failure.
std::uint8_t* allocate(std::size_t size, bool zeroed) {
    if (size == 0) return nullptr;
    void* memory = zeroed ? std::calloc(size, 1) : std::malloc(size);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(memory);
}

} // namespace

PixelBuffer::PixelBuffer(std::size_t size) : bytes_(allocate(size, true)), size_(size) {}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : bytes_(allocate(other.size_, false)), size_(other.size_) {
    if (size_ != 0) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
}

} // namespace velmora
