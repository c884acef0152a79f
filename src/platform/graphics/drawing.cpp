#include "platform/graphics/drawing.h"

#include "platform/graphics/channel_masks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kBytesPerPixel24 = 3;

// The part of a source that lands on the target, in both coordinate systems.
struct Overlap {
    int sourceLeft = 0;
    int sourceTop = 0;
    int targetLeft = 0;
    int targetTop = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

// One axis of the overlap. 64-bit arithmetic, so that a position near the int limits cannot
// wrap around onto the target.
void clipAxis(std::int64_t position, int sourceLength, int targetLength, int& sourceStart, int& targetStart,
              int& length) {
    const std::int64_t start = std::max<std::int64_t>(position, 0);
    const std::int64_t end = std::min<std::int64_t>(position + sourceLength, targetLength);
    sourceStart = static_cast<int>(start - position);
    targetStart = static_cast<int>(std::min<std::int64_t>(start, targetLength));
    length = static_cast<int>(std::max<std::int64_t>(end - start, 0));
}

Overlap overlapOf(const Bitmap& target, int x, int y, const Bitmap& source) {
    Overlap overlap;
    clipAxis(x, source.width(), target.width(), overlap.sourceLeft, overlap.targetLeft, overlap.width);
    clipAxis(y, source.height(), target.height(), overlap.sourceTop, overlap.targetTop, overlap.height);
    return overlap;
}

std::uint8_t* pixelAddress(Bitmap& bitmap, int x, int y, std::size_t bytesPerPixel) {
    return bitmap.pixelBytes().data() + bitmap.rowSize() * static_cast<std::size_t>(y) +
           static_cast<std::size_t>(x) * bytesPerPixel;
}

const std::uint8_t* pixelAddress(const Bitmap& bitmap, int x, int y, std::size_t bytesPerPixel) {
    return bitmap.pixelBytes().data() + bitmap.rowSize() * static_cast<std::size_t>(y) +
           static_cast<std::size_t>(x) * bytesPerPixel;
}

std::size_t nearestPaletteIndex(const Palette& palette, const Rgb& colour) {
    std::size_t nearest = 0;
    int nearestDistance = std::numeric_limits<int>::max();
    for (std::size_t index = 0; index < palette.size(); ++index) {
        const int red = palette[index].red - colour.red;
        const int green = palette[index].green - colour.green;
        const int blue = palette[index].blue - colour.blue;
        const int distance = red * red + green * green + blue * blue;
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void storeLittleEndian(std::uint8_t* bytes, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Writes one colour into a target of any format: the way for every target but pf24bit.
void storeColour(Bitmap& target, int x, int y, const Rgb& colour) {
    std::uint8_t* row = target.scanLine(y).data();
    const auto column = static_cast<std::size_t>(x);
    switch (target.pixelFormat()) {
    case PixelFormat::pf1bit: {
        const auto bit = static_cast<unsigned>(7 - column % 8);
        const auto index = static_cast<unsigned>(nearestPaletteIndex(target.palette(), colour) & 1U);
        row[column / 8] = static_cast<std::uint8_t>((row[column / 8] & ~(1U << bit)) | (index << bit));
        return;
    }
    case PixelFormat::pf4bit: {
        const unsigned shift = column % 2 == 0 ? 4 : 0;
        const auto index = static_cast<unsigned>(nearestPaletteIndex(target.palette(), colour) & 0xFU);
        row[column / 2] = static_cast<std::uint8_t>((row[column / 2] & ~(0xFU << shift)) | (index << shift));
        return;
    }
    case PixelFormat::pf8bit:
        row[column] = static_cast<std::uint8_t>(nearestPaletteIndex(target.palette(), colour));
        return;
    case PixelFormat::pf15bit:
        storeLittleEndian(row + column * 2, pixelFromColour(colour, kMasks555), 2);
        return;
    case PixelFormat::pf16bit:
        storeLittleEndian(row + column * 2, pixelFromColour(colour, target.masks()), 2);
        return;
    case PixelFormat::pf24bit:
        row[column * 3] = colour.blue;
        row[column * 3 + 1] = colour.green;
        row[column * 3 + 2] = colour.red;
        return;
    case PixelFormat::pf32bit:
        storeLittleEndian(row + column * 4, pixelFromColour(colour, target.masks()), 4);
        return;
    }
}

std::uint64_t loadLittle64(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

void storeLittle64(std::uint8_t* bytes, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::memcpy(bytes, &word, sizeof word);
}

bool isKey(const std::uint8_t* pixel, const std::uint8_t* key) {
    return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}

// One row of a keyed 24-bit draw, eight pixels (three 64-bit words) at a time. Logos are long
// runs of background, so a group all in the key colour is skipped at the cost of one test;
// any other group is merged into the target through a byte mask of its pixels that differ
// from the key, without a branch per pixel (edges of artwork would make those unpredictable).
void drawKeyedRow24(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                    const std::uint8_t* key) {
    constexpr std::size_t kGroupPixels = 8;
    constexpr std::size_t kGroupBytes = kGroupPixels * kBytesPerPixel24;
    constexpr std::uint64_t kPixelMask = 0xFFFFFF;

    std::uint8_t keyPattern[kGroupBytes];
    for (std::size_t i = 0; i < kGroupBytes; ++i)
        keyPattern[i] = key[i % kBytesPerPixel24];
    const std::uint64_t key0 = loadLittle64(keyPattern);
    const std::uint64_t key1 = loadLittle64(keyPattern + 8);
    const std::uint64_t key2 = loadLittle64(keyPattern + 16);
    // All three bytes of a pixel when it differs from the key, none when it is key colour.
    const auto drawnBytes = [](std::uint64_t difference) {
        return (std::uint64_t{0} - static_cast<std::uint64_t>(difference != 0)) & kPixelMask;
    };

    std::size_t x = 0;
    for (; x + kGroupPixels <= count; x += kGroupPixels) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        std::uint8_t* out = target + x * kBytesPerPixel24;
        const std::uint64_t s0 = loadLittle64(in);
        const std::uint64_t s1 = loadLittle64(in + 8);
        const std::uint64_t s2 = loadLittle64(in + 16);
        // The group's bytes XOR the key: a pixel is key colour where its three bytes are zero.
        const std::uint64_t d0 = s0 ^ key0;
        const std::uint64_t d1 = s1 ^ key1;
        const std::uint64_t d2 = s2 ^ key2;
        if ((d0 | d1 | d2) == 0) continue;
        const std::uint64_t p0 = drawnBytes(d0 & kPixelMask);
        const std::uint64_t p1 = drawnBytes((d0 >> 24) & kPixelMask);
        const std::uint64_t p2 = drawnBytes((d0 >> 48) | ((d1 & 0xFF) << 16));
        const std::uint64_t p3 = drawnBytes((d1 >> 8) & kPixelMask);
        const std::uint64_t p4 = drawnBytes((d1 >> 32) & kPixelMask);
        const std::uint64_t p5 = drawnBytes((d1 >> 56) | ((d2 & 0xFFFF) << 8));
        const std::uint64_t p6 = drawnBytes((d2 >> 16) & kPixelMask);
        const std::uint64_t p7 = drawnBytes(d2 >> 40);
        const std::uint64_t m0 = p0 | (p1 << 24) | (p2 << 48);
        const std::uint64_t m1 = (p2 >> 16) | (p3 << 8) | (p4 << 32) | (p5 << 56);
        const std::uint64_t m2 = (p5 >> 8) | (p6 << 16) | (p7 << 40);
        storeLittle64(out, (s0 & m0) | (loadLittle64(out) & ~m0));
        storeLittle64(out + 8, (s1 & m1) | (loadLittle64(out + 8) & ~m1));
        storeLittle64(out + 16, (s2 & m2) | (loadLittle64(out + 16) & ~m2));
    }
    for (; x < count; ++x) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        if (!isKey(in, key)) std::memcpy(target + x * kBytesPerPixel24, in, kBytesPerPixel24);
    }
}

void draw24On24(Bitmap& target, const Bitmap& source, const Overlap& overlap) {
    const auto count = static_cast<std::size_t>(overlap.width);
    std::uint8_t key[kBytesPerPixel24] = {};
    if (source.transparent())
        std::memcpy(key, pixelAddress(source, 0, source.height() - 1, kBytesPerPixel24), kBytesPerPixel24);
    for (int row = 0; row < overlap.height; ++row) {
        const std::uint8_t* in =
            pixelAddress(source, overlap.sourceLeft, overlap.sourceTop + row, kBytesPerPixel24);
        std::uint8_t* out =
            pixelAddress(target, overlap.targetLeft, overlap.targetTop + row, kBytesPerPixel24);
        if (source.transparent())
            drawKeyedRow24(in, out, count, key);
        else
            std::memcpy(out, in, count * kBytesPerPixel24);
    }
}

void drawAnyFormat(Bitmap& target, const Bitmap& source, const Overlap& overlap) {
    const Rgb key = source.colourAt(0, source.height() - 1);
    for (int row = 0; row < overlap.height; ++row) {
        for (int column = 0; column < overlap.width; ++column) {
            const Rgb colour = source.colourAt(overlap.sourceLeft + column, overlap.sourceTop + row);
            if (source.transparent() && colour == key) continue;
            storeColour(target, overlap.targetLeft + column, overlap.targetTop + row, colour);
        }
    }
}

// Source column (or row) of each target column (or row) inside the rectangle, clipped to the
// target: floor((target - rectStart) * sourceLength / rectLength).
static_assert(Bitmap::kMaxPixelBytes24 / 3 <= (std::uint64_t{1} << 28));

// The rectangle's length may pass the int range (left INT_MIN, right INT_MAX); the product stays
// within 64 bits, since no bitmap is wider or higher than 2^28 pixels.
std::vector<int> nearestSourceIndices(int rectStart, std::int64_t rectLength, int sourceLength,
                                      int firstTarget, int endTarget) {
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(std::max(endTarget - firstTarget, 0)));
    for (int position = firstTarget; position < endTarget; ++position) {
        const std::int64_t offset = static_cast<std::int64_t>(position) - rectStart;
        indices.push_back(static_cast<int>(offset * sourceLength / rectLength));
    }
    return indices;
}

} // namespace

void drawBitmap(Bitmap& target, int x, int y, const Bitmap& source) {
    if (&target == &source) {
        const Bitmap copy = source;
        drawBitmap(target, x, y, copy);
        return;
    }
    if (source.empty()) return;
    const Overlap overlap = overlapOf(target, x, y, source);
    if (overlap.empty()) return;
    if (source.pixelFormat() == PixelFormat::pf24bit && target.pixelFormat() == PixelFormat::pf24bit)
        draw24On24(target, source, overlap);
    else
        drawAnyFormat(target, source, overlap);
}

void stretchDrawBitmap(Bitmap& target, const Rect& rect, const Bitmap& source) {
    if (&target == &source) {
        const Bitmap copy = source;
        stretchDrawBitmap(target, rect, copy);
        return;
    }
    const std::int64_t rectWidth = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t rectHeight = static_cast<std::int64_t>(rect.bottom) - rect.top;
    if (source.empty() || rectWidth <= 0 || rectHeight <= 0) return;

    const int firstColumn = std::max(rect.left, 0);
    const int endColumn = std::min(rect.right, target.width());
    const int firstRow = std::max(rect.top, 0);
    const int endRow = std::min(rect.bottom, target.height());
    if (firstColumn >= endColumn || firstRow >= endRow) return;

    const std::vector<int> sourceColumns =
        nearestSourceIndices(rect.left, rectWidth, source.width(), firstColumn, endColumn);
    const std::vector<int> sourceRows =
        nearestSourceIndices(rect.top, rectHeight, source.height(), firstRow, endRow);

    if (source.pixelFormat() != PixelFormat::pf24bit || target.pixelFormat() != PixelFormat::pf24bit) {
        for (std::size_t row = 0; row < sourceRows.size(); ++row)
            for (std::size_t column = 0; column < sourceColumns.size(); ++column)
                storeColour(target, firstColumn + static_cast<int>(column), firstRow + static_cast<int>(row),
                            source.colourAt(sourceColumns[column], sourceRows[row]));
        return;
    }

    const std::size_t spanBytes = sourceColumns.size() * kBytesPerPixel24;
    for (std::size_t row = 0; row < sourceRows.size(); ++row) {
        std::uint8_t* out =
            pixelAddress(target, firstColumn, firstRow + static_cast<int>(row), kBytesPerPixel24);
        // An enlarged axis repeats source rows: a repeat is the row just drawn, copied whole.
        if (row > 0 && sourceRows[row] == sourceRows[row - 1]) {
            std::memcpy(out, out - target.rowSize(), spanBytes);
            continue;
        }
        const std::uint8_t* in = pixelAddress(source, 0, sourceRows[row], kBytesPerPixel24);
        for (std::size_t column = 0; column < sourceColumns.size(); ++column)
            std::memcpy(out + column * kBytesPerPixel24,
                        in + static_cast<std::size_t>(sourceColumns[column]) * kBytesPerPixel24,
                        kBytesPerPixel24);
    }
}

} // namespace velmora
