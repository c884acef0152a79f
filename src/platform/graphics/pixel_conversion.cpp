#include "platform/graphics/bitmap.h"

#include "platform/graphics/channel_masks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {

constexpr int kBytesPerPixel24 = 3;

// The plain reduction of an 8-bit channel to five bits: its top five bits.
constexpr unsigned kChannelDrop = 3;
constexpr unsigned kRedShift555 = 10;
constexpr unsigned kGreenShift555 = 5;

// The source's pixel layout as a conversion reads it. A pf15bit bitmap is always 5-5-5,
// whatever masks it carries; pf16bit and pf32bit follow their masks.
struct SourceLayout {
    PixelFormat format;
    BitMasks masks;
    // For paletted sources: the colour of every index the format can hold; indices past the
    // palette's end are black.
    std::array<Rgb, 256> colours{};
};

SourceLayout layoutOf(PixelFormat format, const BitMasks& masks, const Palette& palette) {
    SourceLayout layout{format, format == PixelFormat::pf15bit ? kMasks555 : masks, {}};
    if (isPaletted(format)) {
        const std::size_t entries = std::min(palette.size(), layout.colours.size());
        for (std::size_t index = 0; index < entries; ++index)
            layout.colours[index] = {palette[index].red, palette[index].green, palette[index].blue};
    }
    return layout;
}

void storeBgr(std::uint8_t* pixel, const Rgb& colour) {
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
}

// One row of any source format as 24-bit blue-green-red bytes.
void decodeRowTo24(const SourceLayout& layout, const std::uint8_t* source, int width, std::uint8_t* target) {
    const auto count = static_cast<std::size_t>(width);
    switch (layout.format) {
    case PixelFormat::pf1bit:
        for (std::size_t x = 0; x < count; ++x)
            storeBgr(target + x * 3, layout.colours[(source[x / 8] >> (7 - x % 8)) & 1U]);
        return;
    case PixelFormat::pf4bit:
        for (std::size_t x = 0; x < count; ++x)
            storeBgr(target + x * 3, layout.colours[(source[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFU]);
        return;
    case PixelFormat::pf8bit:
        for (std::size_t x = 0; x < count; ++x) storeBgr(target + x * 3, layout.colours[source[x]]);
        return;
    case PixelFormat::pf15bit:
    case PixelFormat::pf16bit:
        for (std::size_t x = 0; x < count; ++x) {
            const std::uint32_t value = source[x * 2] | (source[x * 2 + 1] << 8);
            storeBgr(target + x * 3, colourFromMasks(value, layout.masks));
        }
        return;
    case PixelFormat::pf24bit:
        std::memcpy(target, source, count * kBytesPerPixel24);
        return;
    case PixelFormat::pf32bit:
        for (std::size_t x = 0; x < count; ++x) {
            const std::uint8_t* pixel = source + x * 4;
            const std::uint32_t value = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16) |
                                        (static_cast<std::uint32_t>(pixel[3]) << 24);
            storeBgr(target + x * 3, colourFromMasks(value, layout.masks));
        }
        return;
    }
}

// The saving path runs this over the whole canvas, so it stays a loop of plain integer
// operations without calls, which the compiler can unroll and vectorise.
void reduceRow24To15(const std::uint8_t* __restrict source, std::size_t width, std::uint8_t* __restrict target) {
    for (std::size_t x = 0; x < width; ++x) {
        const unsigned blue = source[x * 3];
        const unsigned green = source[x * 3 + 1];
        const unsigned red = source[x * 3 + 2];
        const unsigned value = ((red >> kChannelDrop) << kRedShift555) |
                               ((green >> kChannelDrop) << kGreenShift555) | (blue >> kChannelDrop);
        target[x * 2] = static_cast<std::uint8_t>(value);
        target[x * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

} // namespace

bool Bitmap::setPixelFormat(PixelFormat target) {
    if (target != PixelFormat::pf24bit && target != PixelFormat::pf15bit)
        throw std::invalid_argument("Bitmap::setPixelFormat converts only to pf24bit or pf15bit");
    if (format_ == target) return false;

    const std::size_t targetRowSize = rowSizeFor(width_, target);
    std::vector<std::uint8_t> converted(targetRowSize * static_cast<std::size_t>(height_), 0);
    const auto count = static_cast<std::size_t>(width_);

    if (format_ == PixelFormat::pf24bit) {
        for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y)
            reduceRow24To15(pixels_.data() + y * rowSize_, count, converted.data() + y * targetRowSize);
    } else {
        const SourceLayout layout = layoutOf(format_, masks_, palette_);
        // Every other source passes through 24-bit colours; straight into the target when
        // that is pf24bit, through one scratch row when it is pf15bit.
        std::vector<std::uint8_t> scratch(target == PixelFormat::pf15bit ? count * kBytesPerPixel24 : 0);
        for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
            const std::uint8_t* sourceRow = pixels_.data() + y * rowSize_;
            std::uint8_t* targetRow = converted.data() + y * targetRowSize;
            if (target == PixelFormat::pf24bit) {
                decodeRowTo24(layout, sourceRow, width_, targetRow);
            } else {
                decodeRowTo24(layout, sourceRow, width_, scratch.data());
                reduceRow24To15(scratch.data(), count, targetRow);
            }
        }
    }

    format_ = target;
    rowSize_ = targetRowSize;
    pixels_ = std::move(converted);
    masks_ = target == PixelFormat::pf15bit ? kMasks555 : BitMasks{};
    return true;
}

} // namespace velmora
