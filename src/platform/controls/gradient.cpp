#include "platform/controls/gradient.h"

#include <algorithm>

namespace velmora {
namespace {

std::uint8_t shade(std::uint8_t start, std::uint8_t end, int row, int lastRow) {
    // Integer steps truncated toward zero: the top row is exactly the start colour and the
    // bottom row exactly the end colour.
    return static_cast<std::uint8_t>(start + (end - start) * row / lastRow);
}

} // namespace

Colour Gradient::rowColour(int row, int height) const {
    const int lastRow = height - 1;
    if (lastRow <= 0) return startColour_;
    const int clamped = std::clamp(row, 0, lastRow);
    return Colour::rgb(shade(startColour_.red, endColour_.red, clamped, lastRow),
                       shade(startColour_.green, endColour_.green, clamped, lastRow),
                       shade(startColour_.blue, endColour_.blue, clamped, lastRow));
}

} // namespace velmora
