#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/shrink_on_load.h"

#include <optional>

namespace velmora::splash {

// The canvas every splash screen is made on: the size of the blank stock picture, and the
// largest picture that is centred on it without a question.
inline constexpr int kCanvasWidth = 800;
inline constexpr int kCanvasHeight = 600;

// How a picture larger than the canvas is brought onto it; smaller ones are always centred.
enum class Oversize {
    Stretch, // the wizard's stretch into exactly 800 x 600, the proportions lost
    Fill,    // cover the canvas, proportions kept, the overflow cropped equally from both sides
    Fit,     // fit inside the canvas, proportions kept, centred on the blank canvas
};

// Whether the picture is centred at its own size, without a question: at most 800 x 600.
[[nodiscard]] bool fitsOnCanvas(const Bitmap& picture);

// Half the free space, the remainder dropped; no offset when the picture fills the side.
[[nodiscard]] int centringOffset(int canvasSide, int pictureSide);

// Draws the picture at its own size, centred against the canvas's own width and height (a
// picture larger than the canvas lands at 0 on that side and is clipped).
void centreOnCanvas(Bitmap& canvas, const Bitmap& picture);

// Stretches the whole picture into the rectangle (0, 0)-(800, 600), nearest pixel, opaque.
void stretchOntoCanvas(Bitmap& canvas, const Bitmap& picture);

// Centres a picture that fits; brings a larger 24-bit one on by the oversize rule.
void fitOntoCanvas(Bitmap& canvas, const Bitmap& picture, Oversize oversize);

// What the rule tells the reading of the picture, so that a large JPEG that the box filter will
// shrink is decoded at a fraction of its size: the canvas for a fill or a fit; nothing for the
// stretch, which picks single pixels and must see them all.
[[nodiscard]] std::optional<ShrinkTarget> shrinkTargetFor(Oversize oversize);

} // namespace velmora::splash
