#pragma once

#include "platform/graphics/bitmap.h"

#include <QImage>

namespace velmora {

// The bitmap as a QImage that owns its pixels: 24-bit and 15-bit bitmaps are copied row for
// row in their own layout, every other format pixel by pixel through its colours. An empty
// bitmap gives a null image.
[[nodiscard]] QImage toQImage(const Bitmap& bitmap);

// The bitmap in the format the screen paints fastest (32-bit RGB), written in one pass into
// image, whose buffer is reused when its size already fits. Used for the canvas, which is
// converted again after every change while the user drags a logo.
void copyToScreenImage(const Bitmap& bitmap, QImage& image);

} // namespace velmora
