#pragma once

#include "platform/graphics/bitmap.h"

namespace velmora {

// Aspect-true scaling of a pf24bit bitmap with a box filter: each target pixel is the average
// of the source area it covers, every source pixel weighted by the part of it that lies inside
// that area, so a pixel cut in two by a target edge counts half in each. The weights and sums
// are whole numbers and the average is rounded half up once at the end, so the result is the
// same to the bit on every platform and compiler.
//
// Both throw std::invalid_argument for a source that is not pf24bit or is empty, or a target
// size below 1 × 1. The result is a fresh pf24bit bitmap without palette or transparency.

// Scales the source to cover width × height with its proportions kept, and crops what
// overflows equally from both sides (by fractions of a source pixel where the overflow is odd),
// so the result is exactly width × height.
[[nodiscard]] Bitmap scaleToFill(const Bitmap& source, int width, int height);

// Scales the source to the largest size that fits inside width × height with its proportions
// kept: one side gets the full length, the other its proportional length rounded to the
// nearest whole pixel (at least 1).
[[nodiscard]] Bitmap scaleToFit(const Bitmap& source, int width, int height);

// The size scaleToFit gives a source of sourceWidth x sourceHeight (both at least 1) for the
// box width x height.
struct FittedSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FittedSize&, const FittedSize&) = default;
};
[[nodiscard]] FittedSize fittedSize(int sourceWidth, int sourceHeight, int width, int height);

} // namespace velmora
