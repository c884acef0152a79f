#include "platform/graphics/channel_masks.h"

#include <bit>

namespace velmora {

std::uint8_t channelFromMask(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t largest = mask >> shift;
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255U + largest / 2) / largest);
}

std::uint32_t channelToMask(std::uint8_t channel, std::uint32_t mask) {
    if (mask == 0) return 0;
    constexpr int kChannelBits = 8;
    constexpr std::uint64_t kChannelLargest = 255;
    const int shift = std::countr_zero(mask);
    const std::uint64_t largest = mask >> shift;
    const auto width = static_cast<int>(std::bit_width(largest));
    const std::uint64_t value = width <= kChannelBits
                                    ? channel >> (kChannelBits - width)
                                    : (channel * largest + kChannelLargest / 2) / kChannelLargest;
    return static_cast<std::uint32_t>((value << shift) & mask);
}

} // namespace velmora
