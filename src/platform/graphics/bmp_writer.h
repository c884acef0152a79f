#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <vector>

namespace velmora {

// The BMP file of a pf15bit or pf24bit bitmap: 14-byte file header, then the 40-byte
// information header (or the 12-byte core header for a bitmap that came from one), the
// bitmap's palette as a colour table when it has one (none with the core header), and the
// rows from the bottom up, uncompressed. An empty bitmap gives an empty file.
[[nodiscard]] std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap);

} // namespace velmora
