#include "platform/graphics/drawing.h"

#include "platform/graphics/channel_masks.h"
#include "platform/graphics/word_vectors.h"

#include <algorithm>
#include <array>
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

// The key's bytes as they lie under the sixteen bytes from `offset` on, counted from a pixel's
// first byte (negative offsets included).
Words4 keyWordsAt(const std::uint8_t* key, int offset) {
    std::array<std::uint8_t, sizeof(Words4)> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int position = offset + static_cast<int>(i);
        bytes[i] = key[static_cast<std::size_t>((position % 3 + 3) % 3)];
    }
    return std::bit_cast<Words4>(bytes);
}

// A keyed 24-bit row is drawn sixteen pixels a step: 48 bytes, three vectors of four words.
// Three-byte pixels lie across four-byte words in a pattern that repeats every three words:
//   word 0:  B G R | B   a whole pixel, then the first byte of one that goes on in the next word;
//   word 1:  G R | B G   the rest of that pixel, then the start of one that ends in the next word;
//   word 2:  R | B G R   the end of that pixel, then a whole pixel.
// So each word splits into a low part, whose pixel may have begun in the word before, and a high
// part, whose pixel may end in the word after. A part's pixel is the key colour when its bytes in
// all the words it touches equal the key's; the words before and after come from loads four
// bytes earlier and later. Everything per step is a whole-word operation, with no branch per
// pixel (the edges of artwork would make those unpredictable).
struct KeyedStep {
    static constexpr std::size_t kPixels = 16;
    static constexpr std::size_t kVectors = kPixels * kBytesPerPixel24 / sizeof(Words4);
    static_assert(kVectors * sizeof(Words4) == kPixels * kBytesPerPixel24);
    // The key under each vector's words, and under the words four bytes before and after them.
    std::array<Words4, kVectors> key{};
    std::array<Words4, kVectors> keyBefore{};
    std::array<Words4, kVectors> keyAfter{};
    // The bytes of the word before that belong to a word's low part, the word's own low part
    // (the rest is its high part), and the bytes of the word after that belong to its high part.
    std::array<Words4, kVectors> lowBefore{};
    std::array<Words4, kVectors> low{};
    std::array<Words4, kVectors> highAfter{};
};

KeyedStep keyedStepFor(const std::uint8_t* key) {
    constexpr std::uint32_t kLowBefore[3] = {0x00000000U, 0xFF000000U, 0xFFFF0000U};
    constexpr std::uint32_t kLow[3] = {0x00FFFFFFU, 0x0000FFFFU, 0x000000FFU};
    constexpr std::uint32_t kHighAfter[3] = {0x0000FFFFU, 0x000000FFU, 0x00000000U};
    constexpr int kVectorBytes = sizeof(Words4);
    constexpr int kWordBytes = sizeof(std::uint32_t);
    KeyedStep step;
    for (std::size_t v = 0; v < KeyedStep::kVectors; ++v) {
        const int offset = static_cast<int>(v) * kVectorBytes;
        step.key[v] = keyWordsAt(key, offset);
        step.keyBefore[v] = keyWordsAt(key, offset - kWordBytes);
        step.keyAfter[v] = keyWordsAt(key, offset + kWordBytes);
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const std::size_t phase = (v * 4 + lane) % 3;
            step.lowBefore[v][lane] = kLowBefore[phase];
            step.low[v][lane] = kLow[phase];
            step.highAfter[v][lane] = kHighAfter[phase];
        }
    }
    return step;
}

// One step of sixteen pixels at in, drawn onto out.
[[gnu::always_inline]] inline void drawKeyedStep24(const std::uint8_t* __restrict in,
                                                   std::uint8_t* __restrict out, const KeyedStep& step) {
    std::array<Words4, KeyedStep::kVectors> differs{};
    Words4 anyDiffers{};
    for (std::size_t v = 0; v < KeyedStep::kVectors; ++v) {
        differs[v] = loadWords4(in + v * sizeof(Words4)) ^ step.key[v];
        anyDiffers |= differs[v];
    }
    // Logos are long runs of background: a step all in the key colour is left at once.
    if (allZero(anyDiffers)) return;
    for (std::size_t v = 0; v < KeyedStep::kVectors; ++v) {
        const std::uint8_t* words = in + v * sizeof(Words4);
        const Words4 before = loadWords4(words - sizeof(std::uint32_t)) ^ step.keyBefore[v];
        const Words4 after = loadWords4(words + sizeof(std::uint32_t)) ^ step.keyAfter[v];
        const Words4 lowIsKey = onesWhereZero((before & step.lowBefore[v]) | (differs[v] & step.low[v]));
        const Words4 highIsKey = onesWhereZero((differs[v] & ~step.low[v]) | (after & step.highAfter[v]));
        const Words4 kept = (lowIsKey & step.low[v]) | (highIsKey & ~step.low[v]);
        std::uint8_t* drawn = out + v * sizeof(Words4);
        storeWords4(drawn, (loadWords4(drawn) & kept) | (loadWords4(words) & ~kept));
    }
}

void drawKeyedRow24(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                    const std::uint8_t* key, const KeyedStep& step) {
    // A step reads the word before its first pixel and the word after its last, so the first two
    // pixels of a row and the last two go pixel by pixel, and so does a row too short for a step.
    constexpr std::size_t kReachPixels = 2;
    std::size_t x = std::min(count, kReachPixels);
    drawKeyedPixels24(source, target, x, key);
    if (count >= KeyedStep::kPixels + 2 * kReachPixels) {
        const std::size_t lastStep = count - KeyedStep::kPixels - kReachPixels;
        for (; x <= lastStep; x += KeyedStep::kPixels)
            drawKeyedStep24(source + x * kBytesPerPixel24, target + x * kBytesPerPixel24, step);
        // The pixels after the last whole step go in one more step that overlaps it. Which pixels
        // a step draws depends on the source alone, so drawing a pixel twice leaves what drawing
        // it once does.
        if (x < count - kReachPixels) {
            drawKeyedStep24(source + lastStep * kBytesPerPixel24, target + lastStep * kBytesPerPixel24, step);
            x = count - kReachPixels;
        }
    }
    drawKeyedPixels24(source + x * kBytesPerPixel24, target + x * kBytesPerPixel24, count - x, key);
}

void draw24On24(Bitmap& target, const Bitmap& source, const Overlap& overlap) {
    const auto count = static_cast<std::size_t>(overlap.width);
    std::uint8_t key[kBytesPerPixel24] = {};
    if (source.transparent())
        std::memcpy(key, pixelAddress(source, 0, source.height() - 1, kBytesPerPixel24), kBytesPerPixel24);
    const KeyedStep step = keyedStepFor(key);
    for (int row = 0; row < overlap.height; ++row) {
        const std::uint8_t* in =
            pixelAddress(source, overlap.sourceLeft, overlap.sourceTop + row, kBytesPerPixel24);
        std::uint8_t* out =
            pixelAddress(target, overlap.targetLeft, overlap.targetTop + row, kBytesPerPixel24);
        if (source.transparent())
            drawKeyedRow24(in, out, count, key, step);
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
