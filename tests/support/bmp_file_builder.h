#pragma once

#include "platform/graphics/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::testing {

using Bytes = std::vector<std::uint8_t>;

// The parts of a BMP file a test wants to control; the rest is filled in consistently.
struct BmpParts {
    std::uint32_t headerSize = 40; // 12 writes the core header
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::optional<BitMasks> masks{}; // inside a header of 52 bytes or more, else behind it
    Palette palette{};
    std::size_t gapBeforePixels = 0;
    std::optional<std::uint32_t> pixelDataOffset{}; // default: where the pixels really start
    Bytes pixels{};
};

// The BMP file of the parts: file header, information (or core) header, masks, colour table,
// any gap, then the pixel bytes as given.
[[nodiscard]] Bytes makeBmp(const BmpParts& parts);

// count entries of grey: entry i is (i, i, i).
[[nodiscard]] Palette greyPalette(std::size_t count);

} // namespace velmora::testing
