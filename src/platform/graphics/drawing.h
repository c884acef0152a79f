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
// pixel's. Does nothing for an empty source. A target of another format than pf24bit gets each
// colour in its own layout (five bits a channel for pf15bit, its masks for pf16bit and pf32bit)
// or, when paletted, the index of its nearest palette colour.
void drawBitmap(Bitmap& target, int x, int y, const Bitmap& source);

// Scales the whole source into rect of the target, each axis on its own, every target pixel
// taking the colour of one source pixel (nearest pixel, no averaging), opaque. Clipped at the
// target's edges. Target column d takes source column
// floor((d - rect.left) * source.width() / (rect.right - rect.left)), and rows likewise, so an
// enlarged axis repeats source pixels and a reduced one drops them. A rectangle without area
// draws nothing.
void stretchDrawBitmap(Bitmap& target, const Rect& rect, const Bitmap& source);

} // namespace velmora
