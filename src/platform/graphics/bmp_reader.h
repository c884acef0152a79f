#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <span>

namespace velmora {

// Decodes a whole BMP file into a bitmap of its stored width, height, pixel format, palette
// and masks, rows upright whatever order the file keeps them in. A file of 0 bytes gives an
// empty bitmap. Throws PlatformError "Bitmap image is not valid" for data that cannot be a
// bitmap and "Stream read error" for a file that ends inside its headers, masks or colour table.
[[nodiscard]] Bitmap readBmp(std::span<const std::uint8_t> file);

} // namespace velmora
