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
    for (const int denominator : {8, 4, 2}) {
        const int shrunkWidth = dividedSide(width, denominator);
        const int shrunkHeight = dividedSide(height, denominator);
        if (target.fit == BoxFit::Fill) {
            if (shrunkWidth >= target.width && shrunkHeight >= target.height) return denominator;
            continue;
        }
        const FittedSize whole = fittedSize(width, height, target.width, target.height);
        if (shrunkWidth >= whole.width && shrunkHeight >= whole.height &&
            fittedSize(shrunkWidth, shrunkHeight, target.width, target.height) == whole)
            return denominator;
    }
    return 1;
}

} // namespace velmora
