#pragma once

#include "platform/graphics/bitmap.h"

namespace velmora {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive
};

// Copies source onto target with its top-left corner at (x, y), pixel for pixel. Coordinates
// may be negative or beyond the target; what falls outside is dropped. A source whose
// transparent flag is set leaves out every pixel whose colour equals its own bottom-left
// pixel's. Does nothing for an empty source.
void drawBitmap(Bitmap& target, int x, int y, const Bitmap& source);

// Scales the whole source into rect of the target, each axis on its own, every target pixel
// taking the colour of one source pixel (nearest pixel, no averaging), opaque. Clipped at the
// target's edges.
void stretchDrawBitmap(Bitmap& target, const Rect& rect, const Bitmap& source);

} // namespace velmora
