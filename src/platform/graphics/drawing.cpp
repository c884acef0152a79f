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
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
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

bool isKey(const std::uint8_t* pixel, const std::uint8_t* key) {
    return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}

void drawKeyedPixels24(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                       const std::uint8_t* key) {
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        if (!isKey(in, key)) std::memcpy(target + x * kBytesPerPixel24, in, kBytesPerPixel24);
    }
}

// One row of a keyed 24-bit draw, sixteen pixels (48 bytes) a step, in plain loops over
// fixed-size blocks that GCC and Clang turn into vector code at the plain x86-64 level. Logos are
// long runs of background, so a step all in the key colour is skipped after one comparison of
// its bytes. In any other step each byte is compared with the key's byte of its channel, and a
// pixel is drawn when any of its three bytes differs, which each byte learns from its
// neighbours: a blue byte from itself and the two after it, a green one from the one before and
// the one after, a red one from the two before. The bytes merge into the target through that
// mask, without a branch per pixel (edges of artwork would make those unpredictable). A step
// reads two bytes either side of its pixels, so the row's first pixel and at least its last one
// go pixel by pixel.
void drawKeyedRow24(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::size_t count,
                    const std::uint8_t* key) {
    constexpr std::size_t kStepPixels = 16;
    constexpr std::size_t kStepBytes = kStepPixels * kBytesPerPixel24;
    constexpr std::size_t kReach = 2;
    // keyAround[j + kReach] is the key's byte for byte j of a step, j from -2 to 49.
    std::uint8_t keyAround[kStepBytes + 2 * kReach];
    for (std::size_t j = 0; j < kStepBytes + 2 * kReach; ++j)
        keyAround[j] = key[(j + kBytesPerPixel24 - kReach) % kBytesPerPixel24];
    const std::uint8_t* keyBytes = keyAround + kReach;
    std::uint8_t blue[kStepBytes];
    std::uint8_t green[kStepBytes];
    std::uint8_t red[kStepBytes];
    for (std::size_t i = 0; i < kStepBytes; ++i) {
        blue[i] = i % kBytesPerPixel24 == 0 ? 0xFF : 0;
        green[i] = i % kBytesPerPixel24 == 1 ? 0xFF : 0;
        red[i] = i % kBytesPerPixel24 == 2 ? 0xFF : 0;
    }

    std::size_t x = std::min<std::size_t>(count, 1);
    drawKeyedPixels24(source, target, x, key);
    for (; x + kStepPixels < count; x += kStepPixels) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        std::uint8_t* out = target + x * kBytesPerPixel24;
        std::uint8_t anyDiffers = 0;
        for (std::size_t i = 0; i < kStepBytes; ++i)
            anyDiffers |= static_cast<std::uint8_t>(in[i] ^ keyBytes[i]);
        if (anyDiffers == 0) continue;
        const auto differs = [&](std::size_t i, int offset) {
            const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + offset;
            return static_cast<std::uint8_t>(in[j] != keyBytes[j] ? 0xFF : 0);
        };
        for (std::size_t i = 0; i < kStepBytes; ++i) {
            const auto drawn =
                static_cast<std::uint8_t>((blue[i] & (differs(i, 0) | differs(i, 1) | differs(i, 2))) |
                                          (green[i] & (differs(i, -1) | differs(i, 0) | differs(i, 1))) |
                                          (red[i] & (differs(i, -2) | differs(i, -1) | differs(i, 0))));
            out[i] = static_cast<std::uint8_t>((in[i] & drawn) | (out[i] & ~drawn));
        }
    }
    drawKeyedPixels24(source + x * kBytesPerPixel24, target + x * kBytesPerPixel24, count - x, key);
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
        const ByteSpan written = source.bytesWithData(sourceRows[row]);
        if (written.first == 0 && written.end == source.rowSize()) {
            for (std::size_t column = 0; column < sourceColumns.size(); ++column)
                std::memcpy(out + column * kBytesPerPixel24,
                            in + static_cast<std::size_t>(sourceColumns[column]) * kBytesPerPixel24,
                            kBytesPerPixel24);
            continue;
        }
        // Pixels the picture never wrote are zero, known without reading their pages.
        for (std::size_t column = 0; column < sourceColumns.size(); ++column) {
            const std::size_t offset = static_cast<std::size_t>(sourceColumns[column]) * kBytesPerPixel24;
            if (offset + kBytesPerPixel24 > written.first && offset < written.end)
                std::memcpy(out + column * kBytesPerPixel24, in + offset, kBytesPerPixel24);
            else
                std::memset(out + column * kBytesPerPixel24, 0, kBytesPerPixel24);
        }
    }
}

} // namespace velmora
