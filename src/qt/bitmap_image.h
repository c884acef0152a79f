#pragma once

#include "platform/graphics/bitmap.h"

#include <QImage>

namespace velmora {

// The bitmap as a QImage that owns its pixels: 24-bit and 15-bit bitmaps are copied row for
// row in their own layout, every other format pixel by pixel through its colours. An empty
// bitmap gives a null image.
[[nodiscard]] QImage toQImage(const Bitmap& bitmap);

} // namespace velmora
