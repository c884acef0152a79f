#include "platform/graphics/bitmap.h"
#include "platform/graphics/channel_masks.h"
#include "platform/graphics/word_vectors.h"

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
    case PixelFormat::pf24bit: std::memcpy(target, source, count * kBytesPerPixel24); return;
    case PixelFormat::pf32bit:
        for (std::size_t x = 0; x < count; ++x) {
            const std::uint8_t* pixel = source + x * 4;
            const std::uint32_t value =
                pixel[0] | (pixel[1] << 8) | (pixel[2] << 16) | (static_cast<std::uint32_t>(pixel[3]) << 24);
            storeBgr(target + x * 3, colourFromMasks(value, layout.masks));
        }
        return;
    }
}

std::uint16_t pixel555(unsigned blue, unsigned green, unsigned red) {
    return static_cast<std::uint16_t>(((red >> kChannelDrop) << kRedShift555) |
                                      ((green >> kChannelDrop) << kGreenShift555) | (blue >> kChannelDrop));
}

// The saving path runs this over the whole canvas, sixteen pixels a step. Four pixels are three
// little-endian words (B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3) and become two words of two 5-5-5
// values each, every channel a shift and a mask. Loads twelve bytes apart put each group's three
// words at the start of a vector (the last load starts four bytes early, so as not to read past
// the step); shuffles gather the first, second and third words of the four groups into one vector
// each, which the shifts and masks turn into the groups' first and second output words, and two
// more shuffles put those in order. The target may be the source itself: a step reads all its
// bytes before it writes, and never writes past what it has read.
void reduceRow24To15(const std::uint8_t* source, std::size_t width, std::uint8_t* target) {
    constexpr std::size_t kStepPixels = 16;
    constexpr std::size_t kGroupBytes = 4 * kBytesPerPixel24;
    std::size_t x = 0;
    for (; x + kStepPixels <= width; x += kStepPixels) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        const Words4 group0 = loadWords4(in);
        const Words4 group1 = loadWords4(in + kGroupBytes);
        const Words4 group2 = loadWords4(in + 2 * kGroupBytes);
        const Words4 group3Late = loadWords4(in + 3 * kGroupBytes - sizeof(std::uint32_t));
        const Words4 firstTwo01 = __builtin_shufflevector(group0, group1, 0, 4, 1, 5);
        const Words4 firstTwo23 = __builtin_shufflevector(group2, group3Late, 0, 1, 5, 6);
        const Words4 w0 = __builtin_shufflevector(firstTwo01, firstTwo23, 0, 1, 4, 6);
        const Words4 w1 = __builtin_shufflevector(firstTwo01, firstTwo23, 2, 3, 5, 7);
        const Words4 w2 =
            __builtin_shufflevector(__builtin_shufflevector(group0, group1, 2, 6, 3, 7),
                                    __builtin_shufflevector(group2, group3Late, 2, 2, 7, 7), 0, 1, 4, 6);
        const Words4 pixels01 = ((w0 >> 3) & 0x0000001FU) | ((w0 >> 6) & 0x000003E0U) |
                                ((w0 >> 9) & 0x00007C00U) | ((w0 >> 11) & 0x001F0000U) |
                                ((w1 << 18) & 0x03E00000U) | ((w1 << 15) & 0x7C000000U);
        const Words4 pixels23 = ((w1 >> 19) & 0x0000001FU) | ((w1 >> 22) & 0x000003E0U) |
                                ((w2 << 7) & 0x00007C00U) | ((w2 << 5) & 0x001F0000U) |
                                ((w2 << 2) & 0x03E00000U) | ((w2 >> 1) & 0x7C000000U);
        std::uint8_t* out = target + x * 2;
        storeWords4(out, __builtin_shufflevector(pixels01, pixels23, 0, 4, 1, 5));
        storeWords4(out + sizeof(Words4), __builtin_shufflevector(pixels01, pixels23, 2, 6, 3, 7));
    }
    for (; x < width; ++x) {
        const std::uint16_t value = pixel555(source[x * 3], source[x * 3 + 1], source[x * 3 + 2]);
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
    if (format_ == PixelFormat::pf24bit && rowsWithData_.all())
        reduceWhereTheRowsLie(targetRowSize);
    else
        convertIntoNewRows(target, targetRowSize);
    format_ = target;
    rowSize_ = targetRowSize;
    masks_ = target == PixelFormat::pf15bit ? kMasks555 : BitMasks{};
    return true;
}

// A 24-bit bitmap written throughout is reduced where it lies: each 15-bit row is shorter than its
// 24-bit row and starts no later, and the reduction never writes a byte it has yet to read, so no
// second buffer is taken (its first touch would cost more than the reduction).
void Bitmap::reduceWhereTheRowsLie(std::size_t targetRowSize) {
    const auto width = static_cast<std::size_t>(width_);
    for (int y = 0; y < (empty() ? 0 : height_); ++y) {
        const auto row = static_cast<std::size_t>(y);
        std::uint8_t* out = pixels_.data() + row * targetRowSize;
        reduceRow24To15(pixels_.data() + row * rowSize_, width, out);
        // The padding still holds bytes of the 24-bit row.
        std::fill(out + width * 2, out + targetRowSize, std::uint8_t{0});
    }
    pixels_.shrink(targetRowSize * static_cast<std::size_t>(height_));
}

void Bitmap::convertIntoNewRows(PixelFormat target, std::size_t targetRowSize) {
    PixelBuffer converted(targetRowSize * static_cast<std::size_t>(height_));
    const auto rows = empty() ? 0 : height_;
    const SourceLayout layout = layoutOf(format_, masks_, palette_);
    // The new rows start out zero, and a picture read from a short file is mostly bytes that were
    // never written. Where a zero pixel stays zero in the new format, only the pixels over the
    // written bytes of each row are converted, so the other pages are neither read nor written.
    const bool zeroStaysZero = !isPaletted(format_) || layout.colours[0] == Rgb{};
    const bool wholeRows = !zeroStaysZero || rowsWithData_.all();
    const auto sourceBits = static_cast<std::size_t>(bitsPerPixel(format_));
    const auto targetBytes = static_cast<std::size_t>(bitsPerPixel(target) / 8);
    RowMarks convertedWithData;
    if (wholeRows) convertedWithData.markAll();
    // Every other source passes through 24-bit colours; straight into the target when that is
    // pf24bit, through one scratch row when it is pf15bit.
    const bool throughScratch = format_ != PixelFormat::pf24bit && target == PixelFormat::pf15bit;
    std::vector<std::uint8_t> scratch(throughScratch ? static_cast<std::size_t>(width_) * kBytesPerPixel24
                                                     : 0);

    for (int y = 0; y < rows; ++y) {
        const ByteSpan written = wholeRows ? ByteSpan{0, rowSize_} : bytesWithData(y);
        if (written.empty()) continue;
        // The pixels over those bytes; a pixel narrower than a byte starts on a byte's edge.
        const std::size_t firstPixel = written.first * 8 / sourceBits;
        const std::size_t endPixel =
            std::min((written.end * 8 + sourceBits - 1) / sourceBits, static_cast<std::size_t>(width_));
        if (endPixel <= firstPixel) continue;
        const std::size_t count = endPixel - firstPixel;
        const auto row = static_cast<std::size_t>(y);
        const std::uint8_t* source = pixels_.data() + row * rowSize_ + firstPixel * sourceBits / 8;
        std::uint8_t* out = converted.data() + row * targetRowSize + firstPixel * targetBytes;
        if (format_ == PixelFormat::pf24bit) {
            reduceRow24To15(source, count, out);
        } else if (target == PixelFormat::pf24bit) {
            decodeRowTo24(layout, source, static_cast<int>(count), out);
        } else {
            decodeRowTo24(layout, source, static_cast<int>(count), scratch.data());
            reduceRow24To15(scratch.data(), count, out);
        }
        if (wholeRows) continue;
        if (written.first == 0 && written.end == rowSize_)
            convertedWithData.markRows(y, y + 1, height_);
        else
            convertedWithData.mark(y, {firstPixel * targetBytes, endPixel * targetBytes}, height_);
    }

    pixels_ = std::move(converted);
    rowsWithData_ = std::move(convertedWithData);
}

} // namespace velmora
