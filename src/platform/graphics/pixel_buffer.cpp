#include "platform/graphics/pixel_buffer.h"

#include <cstring>
#include <new>
#include <stdexcept>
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

PixelBuffer::PixelBuffer(std::size_t size)
    : allocated_(allocate(size, true)), data_(allocated_.get()), size_(size) {}

PixelBuffer::PixelBuffer(std::vector<std::uint8_t>&& bytes, std::size_t size) : taken_(std::move(bytes)) {
    if (taken_.size() < size)
        throw std::invalid_argument("PixelBuffer takes over no more bytes than it is given");
    data_ = size == 0 ? nullptr : taken_.data();
    size_ = size;
}

void PixelBuffer::shrink(std::size_t size) {
    if (size > size_) throw std::invalid_argument("A buffer cannot shrink to more bytes than it has");
    // realloc to no bytes would free the memory; an empty buffer may as well keep it.
    if (allocated_ && size != 0) {
        if (void* kept = std::realloc(allocated_.get(), size)) {
            static_cast<void>(allocated_.release());
            allocated_.reset(static_cast<std::uint8_t*>(kept));
            data_ = allocated_.get();
        }
    }
    size_ = size;
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : allocated_(allocate(other.size_, false)), data_(allocated_.get()), size_(other.size_) {
    if (size_ != 0) std::memcpy(data_, other.data_, size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : allocated_(std::move(other.allocated_)), taken_(std::move(other.taken_)),
      data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    allocated_ = std::move(other.allocated_);
    taken_ = std::move(other.taken_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
}

} // namespace velmora
