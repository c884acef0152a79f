#include "platform/graphics/shrink_on_load.h"

#include "platform/graphics/box_scaling.h"

#include <utility>

namespace velmora {

int shrinkDenominator(int storedWidth, int storedHeight, Orientation orientation,
                      const ShrinkTarget& target) {
    if (storedWidth < 1 || storedHeight < 1 || target.width < 1 || target.height < 1) return 1;
    int width = storedWidth;
    int height = storedHeight;
    if (swapsSides(orientation)) std::swap(width, height);
    if (width <= target.width && height <= target.height) return 1;
    const FittedSize whole = target.fit == BoxFit::Fill
                                 ? FittedSize{target.width, target.height}
                                 : fittedSize(width, height, target.width, target.height);
    for (const int denominator : {8, 4, 2}) {
        const int shrunkWidth = dividedSide(width, denominator);
        const int shrunkHeight = dividedSide(height, denominator);
        if (shrunkWidth < 2 * whole.width || shrunkHeight < 2 * whole.height) continue;
        if (target.fit == BoxFit::Fill ||
            fittedSize(shrunkWidth, shrunkHeight, target.width, target.height) == whole)
            return denominator;
    }
    return 1;
}

} // namespace velmora
