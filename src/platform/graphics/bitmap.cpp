#include "platform/graphics/bitmap.h"

#include "platform/graphics/channel_masks.h"
#include "platform/platform_error.h"

#include <stdexcept>
#include <utility>

namespace velmora {

int bitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::pf1bit: return 1;
    case PixelFormat::pf4bit: return 4;
    case PixelFormat::pf8bit: return 8;
    case PixelFormat::pf15bit:
    case PixelFormat::pf16bit: return 16;
    case PixelFormat::pf24bit: return 24;
    case PixelFormat::pf32bit: return 32;
    }
    return 24;
}

bool isPaletted(PixelFormat format) {
    return format == PixelFormat::pf1bit || format == PixelFormat::pf4bit || format == PixelFormat::pf8bit;
}

bool Bitmap::sizeIsAllowed(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3U <= kMaxPixelBytes24;
}

std::size_t Bitmap::rowSizeFor(int width, PixelFormat format) {
    const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel(format));
    return (bits + 31) / 32 * 4;
}

namespace {

std::size_t rowsSizeFor(int width, int height, PixelFormat format) {
    if (!Bitmap::sizeIsAllowed(width, height)) throw PlatformError::invalidBitmap();
    return Bitmap::rowSizeFor(width, format) * static_cast<std::size_t>(height);
}

} // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : Bitmap(width, height, format, PixelBuffer(rowsSizeFor(width, height, format))) {
    // Fresh rows are zero: none is written yet.
    rowsWithData_ = RowMarks{};
}

Bitmap::Bitmap(int width, int height, PixelFormat format, PixelBuffer rows)
    : width_(width), height_(height), format_(format) {
    if (rows.size() != rowsSizeFor(width, height, format))
        throw std::invalid_argument(
            "A bitmap's rows must be exactly as large as its size and format make them");
    rowSize_ = rowSizeFor(width, format);
    pixels_ = std::move(rows);
    if (format == PixelFormat::pf15bit) masks_ = kMasks555;
    if (format == PixelFormat::pf32bit) masks_ = kMasks888;
    rowsWithData_.markAll();
}

std::span<const std::uint8_t> Bitmap::scanLine(int y) const {
    if (y < 0 || y >= height_) throw PlatformError::scanLineOutOfRange();
    const std::size_t pixelBytesInRow = (static_cast<std::size_t>(width_) * bitsPerPixel(format_) + 7) / 8;
    return {pixels_.data() + rowSize_ * static_cast<std::size_t>(y), pixelBytesInRow};
}

std::span<std::uint8_t> Bitmap::scanLine(int y) {
    const std::span<const std::uint8_t> row = std::as_const(*this).scanLine(y);
    rowsWithData_.markRows(y, y + 1, height_);
    // The bytes are this bitmap's own; only the const view above checked the index.
    return {const_cast<std::uint8_t*>(row.data()), row.size()};
}

std::span<std::uint8_t> Bitmap::pixelBytes() {
    rowsWithData_.markAll();
    return pixels_.bytes();
}

std::span<std::uint8_t> Bitmap::rowBytes(RowRange rows) {
    if (rows.first < 0 || rows.end > height_ || rows.end < rows.first)
        throw PlatformError::scanLineOutOfRange();
    rowsWithData_.markRows(rows.first, rows.end, height_);
    return pixels_.bytes().subspan(rowSize_ * static_cast<std::size_t>(rows.first),
                                   rowSize_ * static_cast<std::size_t>(rows.end - rows.first));
}

std::span<std::uint8_t> Bitmap::rowPart(int y, ByteSpan bytes) {
    if (y < 0 || y >= height_ || bytes.end > rowSize_ || bytes.end < bytes.first)
        throw PlatformError::scanLineOutOfRange();
    rowsWithData_.mark(y, bytes, height_);
    return pixels_.bytes().subspan(rowSize_ * static_cast<std::size_t>(y) + bytes.first,
                                   bytes.end - bytes.first);
}

bool operator==(const Bitmap& a, const Bitmap& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.format_ == b.format_ &&
           a.rowSize_ == b.rowSize_ && a.pixels_ == b.pixels_ && a.palette_ == b.palette_ &&
           a.masks_ == b.masks_ && a.transparent_ == b.transparent_ && a.headerForm_ == b.headerForm_;
}

Rgb Bitmap::colourAt(int x, int y) const {
    const std::uint8_t* row = pixels_.data() + rowSize_ * static_cast<std::size_t>(y);
    const auto column = static_cast<std::size_t>(x);
    const auto fromPalette = [this](std::size_t index) {
        if (index >= palette_.size()) return Rgb{};
        const PaletteEntry& entry = palette_[index];
        return Rgb{entry.red, entry.green, entry.blue};
    };
    switch (format_) {
    case PixelFormat::pf1bit: return fromPalette((row[column / 8] >> (7 - column % 8)) & 1U);
    case PixelFormat::pf4bit: return fromPalette((row[column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0xFU);
    case PixelFormat::pf8bit: return fromPalette(row[column]);
    case PixelFormat::pf15bit:
    case PixelFormat::pf16bit: {
        const std::uint32_t value = row[column * 2] | (row[column * 2 + 1] << 8);
        return colourFromMasks(value, format_ == PixelFormat::pf15bit ? kMasks555 : masks_);
    }
    case PixelFormat::pf24bit: return Rgb{row[column * 3 + 2], row[column * 3 + 1], row[column * 3]};
    case PixelFormat::pf32bit: {
        const std::uint32_t value = row[column * 4] | (row[column * 4 + 1] << 8) |
                                    (row[column * 4 + 2] << 16) |
                                    (static_cast<std::uint32_t>(row[column * 4 + 3]) << 24);
        return colourFromMasks(value, masks_);
    }
    }
    return {};
}

} // namespace velmora
