#pragma once

#include "platform/graphics/pixel_buffer.h"
#include "platform/graphics/row_marks.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// The layouts a bitmap's pixels can have. pf15bit is the plain 16-bit layout (bit 15 clear,
// then 5 bits each of red, green and blue); pf16bit and pf32bit take their channels from the
// bitmap's bit masks; the paletted formats index its palette.
enum class PixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

[[nodiscard]] int bitsPerPixel(PixelFormat format);
[[nodiscard]] bool isPaletted(PixelFormat format);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One colour-table entry as a BMP file stores it.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using Palette = std::vector<PaletteEntry>;

// Channel masks of a 16- or 32-bit pixel (pf16bit, pf32bit).
struct BitMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    friend bool operator==(const BitMasks&, const BitMasks&) = default;
};

inline constexpr BitMasks kMasks555{0x7C00, 0x03E0, 0x001F};
inline constexpr BitMasks kMasks565{0xF800, 0x07E0, 0x001F};
inline constexpr BitMasks kMasks888{0x00FF0000, 0x0000FF00, 0x000000FF};

// Rows first to end - 1, counted from the top.
struct RowRange {
    int first = 0;
    int end = 0;
};

// Which information-header form a bitmap came from; a picture read with the 12-byte core
// header is written back with it.
enum class HeaderForm { Info, Core };

// A picture's pixels as a plain value: copying a Bitmap copies its pixels, so two copies never
// see each other's changes. Rows are kept top-down in memory, each padded to a multiple of
// 4 bytes; the bottom-up order of BMP files is the reader's and writer's business.
class Bitmap {
public:
    // No bitmap ever holds more than this many bytes of 24-bit pixels (16384 x 16384 pixels,
    // 768 MiB). Far beyond any real picture, it stops a header that claims 60000 x 60000 from
    // exhausting memory.
    static constexpr std::uint64_t kMaxPixelBytes24 = 16384ULL * 16384ULL * 3ULL;
    // No side is longer than this, the most the 12-byte core header can state. Without it a
    // picture 0 or 1 pixel wide could be two billion rows high within the bound above, and
    // every step that walks the rows would walk them all.
    static constexpr int kMaxSide = 65535;

    Bitmap() = default;
    // A bitmap of the given size with every pixel byte zero; the zero bytes cost no memory
    // until they are written (PixelBuffer). Throws "Bitmap image is not valid" for a negative
    // size, a side longer than kMaxSide, or 24-bit pixels that would pass kMaxPixelBytes24.
    Bitmap(int width, int height, PixelFormat format);
    // A bitmap whose rows are rows as they stand: rowSizeFor(width, format) bytes each, padding
    // included, top row first, every row counted as written. Throws as the constructor above, and
    // std::invalid_argument for rows of another size.
    Bitmap(int width, int height, PixelFormat format, PixelBuffer rows);

    [[nodiscard]] static bool sizeIsAllowed(std::int64_t width, std::int64_t height);
    [[nodiscard]] static std::size_t rowSizeFor(int width, PixelFormat format);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] PixelFormat pixelFormat() const { return format_; }
    [[nodiscard]] std::size_t rowSize() const { return rowSize_; }

    // The pixel bytes of row y, counted from the top, without padding.
    // Throws "Scan line index out of range" for y outside 0..height-1.
    [[nodiscard]] std::span<std::uint8_t> scanLine(int y);
    [[nodiscard]] std::span<const std::uint8_t> scanLine(int y) const;

    // All rows, top row first, each rowSize() bytes long with its padding.
    [[nodiscard]] std::span<std::uint8_t> pixelBytes();
    [[nodiscard]] std::span<const std::uint8_t> pixelBytes() const { return pixels_.bytes(); }

    // The rows of the range, top row first, each rowSize() bytes long with its padding, for
    // writing into. Throws "Scan line index out of range" for a range that leaves the bitmap.
    [[nodiscard]] std::span<std::uint8_t> rowBytes(RowRange rows);
    // Bytes bytes.first to bytes.end - 1 of row y (padding included), for writing into. Throws
    // "Scan line index out of range" for a row or bytes outside the bitmap.
    [[nodiscard]] std::span<std::uint8_t> rowPart(int y, ByteSpan bytes);

    // The bytes of row y that may be non-zero; every byte outside them is known to be zero
    // without being read. A new bitmap has none, and every writable view of the pixels
    // (scanLine, pixelBytes, rowBytes, rowPart) adds what it covers, so a picture that its file
    // filled only in part keeps the rest of its memory untouched through the steps that follow
    // a load.
    [[nodiscard]] ByteSpan bytesWithData(int y) const { return rowsWithData_.marked(y, rowSize_); }

    // The 24-bit colour of the pixel at (x, y): paletted pixels take their palette colour
    // (black for an index past the palette's end), 16- and 32-bit pixels their channels by
    // the bitmap's layout, each widened to 8 bits with rounding.
    [[nodiscard]] Rgb colourAt(int x, int y) const;

    // Converts the pixels in place to pf24bit or pf15bit (the only targets the program uses;
    // any other throws std::invalid_argument). Returns false, changing nothing, when the
    // bitmap already has that format. Size, palette, transparency and header form are kept.
    bool setPixelFormat(PixelFormat target);

    [[nodiscard]] const Palette& palette() const { return palette_; }
    void setPalette(Palette palette) { palette_ = std::move(palette); }

    [[nodiscard]] const BitMasks& masks() const { return masks_; }
    void setMasks(const BitMasks& masks) { masks_ = masks; }

    // When set, drawing this bitmap leaves out every pixel whose colour equals the colour of
    // its bottom-left pixel, read at the time of drawing.
    [[nodiscard]] bool transparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }

    [[nodiscard]] HeaderForm headerForm() const { return headerForm_; }
    void setHeaderForm(HeaderForm form) { headerForm_ = form; }

    // Equal size, format, pixels, palette, masks and flags; which rows were written is not compared.
    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    // The two ways of setPixelFormat: 24-bit rows reduced to 15 bits where they lie, and any other
    // conversion into new rows.
    void reduceWhereTheRowsLie(std::size_t targetRowSize);
    void convertIntoNewRows(PixelFormat target, std::size_t targetRowSize);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    std::size_t rowSize_ = 0;
    PixelBuffer pixels_;
    Palette palette_;
    BitMasks masks_;
    bool transparent_ = false;
    HeaderForm headerForm_ = HeaderForm::Info;
    RowMarks rowsWithData_;
};

} // namespace velmora
