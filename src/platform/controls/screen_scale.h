#pragma once

#include "platform/graphics/drawing.h"

namespace velmora {

// The one rule for showing a layout on a screen of another pixel density. Layouts, forms and
// controls keep their lengths in layout pixels (96 to the inch); a front end scales them by its
// screen's factor (Windows: the window's DPI / 96; Qt: the device pixel ratio). Edges are scaled,
// not sizes: a rectangle from x to x + w becomes round(x * f) to round((x + w) * f), so controls
// that meet at factor 1 still meet at every factor and none that are apart come to overlap.
// Rounding goes half away from zero, as Windows' MulDiv does.
class ScreenScale {
public:
    static constexpr int kLayoutDpi = 96;

    constexpr ScreenScale() = default;
    constexpr explicit ScreenScale(int dpi) : dpi_(dpi > 0 ? dpi : kLayoutDpi) {}
    // The nearest whole DPI to a device pixel ratio (1.25 gives 120).
    [[nodiscard]] static ScreenScale fromFactor(double factor);

    [[nodiscard]] constexpr int dpi() const { return dpi_; }
    [[nodiscard]] constexpr double factor() const { return static_cast<double>(dpi_) / kLayoutDpi; }
    [[nodiscard]] constexpr bool unscaled() const { return dpi_ == kLayoutDpi; }
    [[nodiscard]] constexpr bool wholeFactor() const { return dpi_ % kLayoutDpi == 0; }

    // A coordinate or an edge on the screen.
    [[nodiscard]] constexpr int toScreen(int layoutPixels) const {
        return divideRounded(layoutPixels * dpi_, kLayoutDpi);
    }
    // A screen length in layout pixels, rounded the same way.
    [[nodiscard]] constexpr int toLayout(int screenPixels) const {
        return divideRounded(screenPixels * kLayoutDpi, dpi_);
    }
    // A rectangle by its edges.
    [[nodiscard]] constexpr Rect toScreen(const Rect& layout) const {
        return {toScreen(layout.left), toScreen(layout.top), toScreen(layout.right), toScreen(layout.bottom)};
    }
    friend constexpr bool operator==(const ScreenScale&, const ScreenScale&) = default;

private:
    static constexpr int divideRounded(int numerator, int denominator) {
        const int half = denominator / 2;
        return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
    }

    int dpi_ = kLayoutDpi;
};

// The face that draws the layouts' bitmap font at another scale: the bitmap "MS Sans Serif" has
// strikes at 13, 16 and 20 pixels only, and a scaled strike is unreadable. Tahoma was drawn to
// the same metrics as an outline font, with a real bold face.
[[nodiscard]] const char* scaledFaceFor(const char* layoutFace, const ScreenScale& scale);

// The layout's font on a screen of that scale: its face (scaledFaceFor) and its height as the
// layouts give heights (negative: the character height), in layout pixels and on the screen.
// Tahoma at the bitmap face's height runs 4 % (unhinted) to 13 % (hinted by Windows) wider, and
// two captions would run into their neighbours; at 10/11 of that height every caption fits the
// room its layout leaves it, so the outline face takes that height, then scaled like any length.
struct ScaledFont {
    const char* face;
    int layoutHeight;
    int screenHeight;
};
[[nodiscard]] ScaledFont scaledFont(const char* layoutFace, int layoutHeight, const ScreenScale& scale);

} // namespace velmora
