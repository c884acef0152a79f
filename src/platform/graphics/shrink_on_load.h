#pragma once

#include "platform/graphics/exif_orientation.h"

namespace velmora {

// How a picture will be brought into a box by the box filter once it is read.
enum class BoxFit {
    Fill, // scaleToFill: cover the box, the overflow cropped
    Fit,  // scaleToFit: inside the box, proportions kept
};

// The box a caller will shrink the picture into (the canvas, for the command line's and the
// wizard's fill and fit), told to the reading so that a decoder able to decode at a fraction
// of the size may do so. The result is then shrunk into the box as a fully decoded picture
// would be, to the same size; only a picture larger than the box is shrunk at all.
struct ShrinkTarget {
    BoxFit fit = BoxFit::Fill;
    int width = 0;
    int height = 0;
};

// The denominator (1, 2, 4 or 8) by which a decoder that scales by powers of two (libjpeg's DCT
// scaling, whose output is each side divided and rounded up) may divide a picture stored at
// storedWidth x storedHeight with this orientation, for the target: the largest one whose
// picture is still at least twice, each way, what the box filter makes of the whole one (the box
// for a fill; the fitted size for a fit, which it must also fit to). DCT scaling alone is a
// block shrink that keeps the fine grain sharp and aliased; left with a halving at least, the box
// filter averages it away and the result stays within a few tenths of a decibel of the whole
// decoding's (a cover-only rule lost up to 2.75 dB against a Lanczos reduction).
// 1 for a picture less than twice the box.
[[nodiscard]] int shrinkDenominator(int storedWidth, int storedHeight, Orientation orientation,
                                    const ShrinkTarget& target);

// A side of the picture divided by the denominator as libjpeg divides it: rounded up.
[[nodiscard]] constexpr int dividedSide(int side, int denominator) {
    return (side + denominator - 1) / denominator;
}

} // namespace velmora
