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

} // namespace velmora
