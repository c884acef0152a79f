#pragma once

#include "platform/platform_error.h"

#include <cstdint>
#include <span>

namespace velmora {

// Reads little-endian fields from a byte span. Every read is checked against the end of the span:
// asking for a byte the span does not hold throws "Stream read error" and moves nothing.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::uint64_t position() const { return position_; }
    [[nodiscard]] std::uint64_t remaining() const { return bytes_.size() - position_; }

    std::uint8_t u8() { return take(1)[0]; }

    std::uint16_t u16() {
        const auto field = take(2);
        return static_cast<std::uint16_t>(field[0] | (field[1] << 8));
    }

    std::uint32_t u32() {
        const auto field = take(4);
        return static_cast<std::uint32_t>(field[0]) | (static_cast<std::uint32_t>(field[1]) << 8) |
               (static_cast<std::uint32_t>(field[2]) << 16) | (static_cast<std::uint32_t>(field[3]) << 24);
    }

    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    std::span<const std::uint8_t> bytes(std::uint64_t count) { return take(count); }

    void skip(std::uint64_t count) { take(count); }

    void seek(std::uint64_t position) {
        if (position > bytes_.size()) throw PlatformError::streamReadError();
        position_ = position;
    }

private:
    std::span<const std::uint8_t> take(std::uint64_t count) {
        if (count > remaining()) throw PlatformError::streamReadError();
        const auto field =
            bytes_.subspan(static_cast<std::size_t>(position_), static_cast<std::size_t>(count));
        position_ += count;
        return field;
    }

    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

} // namespace velmora
