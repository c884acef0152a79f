#include "platform/controls/screen_scale.h"

#include <cmath>
#include <string_view>

namespace velmora {

ScreenScale ScreenScale::fromFactor(double factor) {
    return ScreenScale(static_cast<int>(std::lround(factor * kLayoutDpi)));
}

const char* scaledFaceFor(const char* layoutFace, const ScreenScale& scale) {
    if (scale.unscaled() || std::string_view(layoutFace) != "MS Sans Serif") return layoutFace;
    return "Tahoma";
}

ScaledFont scaledFont(const char* layoutFace, int layoutHeight, const ScreenScale& scale) {
    const char* face = scaledFaceFor(layoutFace, scale);
    // 10/11 of the height, rounded half away from zero as every length is.
    const int height =
        face == layoutFace ? layoutHeight : static_cast<int>(std::lround(layoutHeight * 10.0 / 11));
    return {face, height, scale.toScreen(height)};
}

} // namespace velmora
