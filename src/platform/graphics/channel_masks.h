#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>

namespace velmora {

// One channel of a masked pixel, widened (or narrowed) to 8 bits with rounding, so that the
// largest value of any width becomes 255. A mask without bits gives 0.
[[nodiscard]] std::uint8_t channelFromMask(std::uint32_t pixel, std::uint32_t mask);

// An 8-bit channel brought to the width of mask and placed under it: narrower masks keep the
// channel's top bits, wider ones widen it with rounding. A mask without bits gives 0.
[[nodiscard]] std::uint32_t channelToMask(std::uint8_t channel, std::uint32_t mask);

[[nodiscard]] inline std::uint32_t pixelFromColour(const Rgb& colour, const BitMasks& masks) {
    return channelToMask(colour.red, masks.red) | channelToMask(colour.green, masks.green) |
           channelToMask(colour.blue, masks.blue);
}

[[nodiscard]] inline Rgb colourFromMasks(std::uint32_t pixel, const BitMasks& masks) {
    return {channelFromMask(pixel, masks.red), channelFromMask(pixel, masks.green),
            channelFromMask(pixel, masks.blue)};
}

} // namespace velmora
