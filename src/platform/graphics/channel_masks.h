#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>

namespace velmora {

// One channel of a masked pixel, widened (or narrowed) to 8 bits with rounding, so that the
// largest value of any width becomes 255. A mask without bits gives 0.
[[nodiscard]] std::uint8_t channelFromMask(std::uint32_t pixel, std::uint32_t mask);

[[nodiscard]] inline Rgb colourFromMasks(std::uint32_t pixel, const BitMasks& masks) {
    return {channelFromMask(pixel, masks.red), channelFromMask(pixel, masks.green),
            channelFromMask(pixel, masks.blue)};
}

} // namespace velmora
