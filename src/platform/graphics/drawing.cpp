#include "platform/graphics/drawing.h"

#include "platform/graphics/channel_masks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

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

void drawKeyedPixels24(const std::uint8_t* source, std::uint8_t* target, std::size_t count,
                       const std::uint8_t* key) {
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint8_t* in = source + x * kBytesPerPixel24;
        if (!isKey(in, key)) std::memcpy(target + x * kBytesPerPixel24, in, kBytesPerPixel24);
    }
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
    drawKeyedPixels24(source + x * kBytesPerPixel24, target + x * kBytesPerPixel24, count - x, key);
}

using KeyedRowDrawer = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t, const std::uint8_t*);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The keyed draw with AVX2, which the plain x86-64 build may not assume: sixteen pixels (48
// bytes) a step, with no branch per pixel. Two loads, from four bytes before the step's first
// pixel and from 20 bytes after it, put pixels 0..3, 4..7, 8..11 and 12..15 each whole into a
// 16-byte lane, where a byte shuffle gives every pixel a 32-bit lane of its own over a zero top
// byte; one 32-bit compare with the key then tells exactly the pixels whose three bytes all equal
// it. Shuffles back turn those lanes into byte masks over bytes 0..31 and 32..47 of the step, and
// a byte blend keeps the target where the key is. A step all in the key colour changes nothing
// and costs no more than the compare.
struct KeyedStepShuffles {
    __m256i key;
    __m256i pixelsToLanes;       // pixel i of a 16-byte lane into its dword i
    __m256i lanesToBytes;        // within a lane: dword i onto the bytes 3i..3i+2
    __m256i firstToBytes0To31;   // pixels 0..7 onto bytes 0..23
    __m256i secondToBytes0To31;  // pixels 8..10 onto bytes 24..31
    __m256i secondToBytes32To47; // pixels 10..15 onto bytes 32..47
};

[[gnu::target("avx2")]] inline __m256i loadBytes(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// The step at in (pixels 0..15) reads bytes in - 4 .. in + 51 and writes out .. out + 47.
[[gnu::target("avx2")]] inline void drawKeyedStepAvx2(const std::uint8_t* in, std::uint8_t* out,
                                                      const KeyedStepShuffles& shuffles) {
    const __m256i firstKeyed =
        _mm256_cmpeq_epi32(_mm256_shuffle_epi8(loadBytes(in - 4), shuffles.pixelsToLanes), shuffles.key);
    const __m256i secondKeyed =
        _mm256_cmpeq_epi32(_mm256_shuffle_epi8(loadBytes(in + 20), shuffles.pixelsToLanes), shuffles.key);
    if (_mm256_testc_si256(_mm256_and_si256(firstKeyed, secondKeyed), _mm256_set1_epi8(-1))) return;
    const __m256i first = _mm256_shuffle_epi8(firstKeyed, shuffles.lanesToBytes);
    const __m256i second = _mm256_shuffle_epi8(secondKeyed, shuffles.lanesToBytes);
    const __m256i keyed0To31 =
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(first, shuffles.firstToBytes0To31),
                           _mm256_permutevar8x32_epi32(second, shuffles.secondToBytes0To31), 0b1100'0000);
    const __m128i keyed32To47 =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(second, shuffles.secondToBytes32To47));
    const auto* in32 = reinterpret_cast<const __m128i*>(in + 32);
    auto* out32 = reinterpret_cast<__m128i*>(out + 32);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_blendv_epi8(loadBytes(in), loadBytes(out), keyed0To31));
    _mm_storeu_si128(out32, _mm_blendv_epi8(_mm_loadu_si128(in32), _mm_loadu_si128(out32), keyed32To47));
}

[[gnu::target("avx2")]] void drawKeyedRow24Avx2(const std::uint8_t* source, std::uint8_t* target,
                                                std::size_t count, const std::uint8_t* key) {
    constexpr std::size_t kStepPixels = 16;
    // A step reads four bytes either side of its pixels, so the first two and the last two
    // pixels of the row go the portable way, and the steps stay inside the row.
    constexpr std::size_t kEdgePixels = 2;
    if (count < kStepPixels + 2 * kEdgePixels) {
        drawKeyedRow24(source, target, count, key);
        return;
    }
    const auto keyWord = static_cast<int>(key[0] | (key[1] << 8) | (key[2] << 16));
    // The low lane of each load (bytes -4..11, 20..35) holds its four pixels from byte 4 on, the
    // high lane (12..27, 36..51) from byte 0 on. An index of -1 gives a zero byte.
    const KeyedStepShuffles shuffles{
        _mm256_set1_epi32(keyWord),
        _mm256_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1, 0, 1, 2, -1, 3, 4, 5, -1,
                         6, 7, 8, -1, 9, 10, 11, -1),
        _mm256_setr_epi8(0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, -1, -1, -1, -1, 0, 0, 0, 4, 4, 4, 8, 8, 8, 12,
                         12, 12, -1, -1, -1, -1),
        _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3),
        _mm256_setr_epi32(3, 3, 3, 3, 3, 3, 0, 1),
        _mm256_setr_epi32(2, 4, 5, 6, 3, 3, 3, 3),
    };
    drawKeyedPixels24(source, target, kEdgePixels, key);
    const std::size_t end = count - kEdgePixels;
    std::size_t x = kEdgePixels;
    for (; x + kStepPixels <= end; x += kStepPixels)
        drawKeyedStepAvx2(source + x * kBytesPerPixel24, target + x * kBytesPerPixel24, shuffles);
    // The pixels left over as one more step that ends where the steps must. Drawing a pixel
    // again changes nothing: source and target never share memory, so it lands as it did.
    if (x < end) {
        const std::size_t last = end - kStepPixels;
        drawKeyedStepAvx2(source + last * kBytesPerPixel24, target + last * kBytesPerPixel24, shuffles);
    }
    drawKeyedPixels24(source + end * kBytesPerPixel24, target + end * kBytesPerPixel24, kEdgePixels, key);
}

KeyedRowDrawer fastestKeyedRowDrawer() {
    return __builtin_cpu_supports("avx2") ? drawKeyedRow24Avx2 : drawKeyedRow24;
}
#else
KeyedRowDrawer fastestKeyedRowDrawer() {
    return drawKeyedRow24;
}
#endif

void draw24On24(Bitmap& target, const Bitmap& source, const Overlap& overlap) {
    const auto count = static_cast<std::size_t>(overlap.width);
    const KeyedRowDrawer drawKeyedRow = fastestKeyedRowDrawer();
    std::uint8_t key[kBytesPerPixel24] = {};
    if (source.transparent())
        std::memcpy(key, pixelAddress(source, 0, source.height() - 1, kBytesPerPixel24), kBytesPerPixel24);
    for (int row = 0; row < overlap.height; ++row) {
        const std::uint8_t* in =
            pixelAddress(source, overlap.sourceLeft, overlap.sourceTop + row, kBytesPerPixel24);
        std::uint8_t* out =
            pixelAddress(target, overlap.targetLeft, overlap.targetTop + row, kBytesPerPixel24);
        if (source.transparent())
            drawKeyedRow(in, out, count, key);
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
