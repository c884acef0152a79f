#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <span>

namespace velmora {

// The most a BMP file can usefully hold: the pixels of the largest bitmap we accept at 32 bits
// per pixel (the widest storage, and more than any run-length encoding of it needs), with room
// for headers, masks and colour table. Bytes beyond it can never reach a bitmap, so no reader
// needs to load them.
inline constexpr std::uint64_t kMaxBmpFileBytes = Bitmap::kMaxPixelBytes24 / 3 * 4 + (std::uint64_t{1} << 20);

// Decodes a whole BMP file into a bitmap of its stored width, height, pixel format, palette
// and masks, rows upright whatever order the file keeps them in. A file of 0 bytes gives an
// empty bitmap. Throws PlatformError "Bitmap image is not valid" for data that cannot be a
// bitmap and "Stream read error" for a file that ends inside its headers, masks or colour table.
[[nodiscard]] Bitmap readBmp(std::span<const std::uint8_t> file);

} // namespace velmora
