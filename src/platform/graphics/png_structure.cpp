#include "platform/graphics/png_structure.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora {
namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kLengthAndTypeSize = 8;
constexpr std::size_t kCrcSize = 4;
// A chunk's length has 31 bits; the top bit is never set in a valid file.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr std::array<std::uint8_t, 4> kEndChunk{'I', 'E', 'N', 'D'};

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

} // namespace

void checkPngStructure(std::span<const std::uint8_t> file) {
    std::size_t at = kSignatureSize;
    for (;;) {
        if (file.size() < at || file.size() - at < kLengthAndTypeSize) throw PlatformError::invalidBitmap();
        const std::uint32_t length = bigEndian32(file.data() + at);
        const auto type = file.subspan(at + 4, kEndChunk.size());
        at += kLengthAndTypeSize;
        if (length > kMaxChunkLength || file.size() - at < std::size_t{length} + kCrcSize)
            throw PlatformError::invalidBitmap();
        at += std::size_t{length} + kCrcSize;
        if (std::equal(type.begin(), type.end(), kEndChunk.begin())) return;
    }
}

} // namespace velmora
