#include "platform/graphics/bmp_writer.h"

#include <limits>

namespace velmora {
namespace {

constexpr std::uint8_t kSignatureFirst = 'B';
constexpr std::uint8_t kSignatureSecond = 'M';
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kColourTableEntrySize = 4;
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint32_t kCompressionNone = 0; // BI_RGB: no masks follow the header
constexpr std::int32_t kUnspecifiedResolution = 0;
constexpr std::uint32_t kAllColoursImportant = 0;
// The core header keeps width and height in 16 bits.
constexpr int kLargestCoreDimension = std::numeric_limits<std::uint16_t>::max();

static_assert(Bitmap::kMaxPixelBytes24 + kFileHeaderSize + kInfoHeaderSize + 256 * kColourTableEntrySize <=
                  std::numeric_limits<std::uint32_t>::max(),
              "the largest bitmap's file size must fit the 32-bit size field");

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) {
        out_.push_back(static_cast<std::uint8_t>(value));
        out_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void bytes(std::span<const std::uint8_t> values) {
        out_.insert(out_.end(), values.begin(), values.end());
    }
    void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

private:
    std::vector<std::uint8_t>& out_;
};

// How the file is laid out for one bitmap.
struct Layout {
    bool coreHeader = false;
    std::uint32_t headerSize = 0;
    std::uint32_t colourCount = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t fileSize = 0;
};

Layout layoutFor(const Bitmap& bitmap) {
    Layout layout;
    // A bitmap too large for the core header's 16-bit fields keeps the information header.
    layout.coreHeader = bitmap.headerForm() == HeaderForm::Core && bitmap.width() <= kLargestCoreDimension &&
                        bitmap.height() <= kLargestCoreDimension;
    layout.headerSize = layout.coreHeader ? kCoreHeaderSize : kInfoHeaderSize;
    layout.colourCount = layout.coreHeader ? 0 : static_cast<std::uint32_t>(bitmap.palette().size());
    layout.imageSize =
        static_cast<std::uint32_t>(bitmap.rowSize() * static_cast<std::size_t>(bitmap.height()));
    layout.pixelOffset = kFileHeaderSize + layout.headerSize + layout.colourCount * kColourTableEntrySize;
    layout.fileSize = layout.pixelOffset + layout.imageSize;
    return layout;
}

void writeFileHeader(LittleEndianWriter& out, const Layout& layout) {
    out.u8(kSignatureFirst);     // bfType
    out.u8(kSignatureSecond);    // bfType
    out.u32(layout.fileSize);    // bfSize
    out.u16(0);                  // bfReserved1
    out.u16(0);                  // bfReserved2
    out.u32(layout.pixelOffset); // bfOffBits
}

std::uint16_t bitCountOf(const Bitmap& bitmap) {
    return static_cast<std::uint16_t>(bitsPerPixel(bitmap.pixelFormat()));
}

void writeCoreHeader(LittleEndianWriter& out, const Bitmap& bitmap) {
    out.u32(kCoreHeaderSize);                             // bcSize
    out.u16(static_cast<std::uint16_t>(bitmap.width()));  // bcWidth
    out.u16(static_cast<std::uint16_t>(bitmap.height())); // bcHeight
    out.u16(kPlanes);                                     // bcPlanes
    out.u16(bitCountOf(bitmap));                          // bcBitCount
}

void writeInfoHeader(LittleEndianWriter& out, const Bitmap& bitmap, const Layout& layout) {
    out.u32(kInfoHeaderSize);        // biSize
    out.i32(bitmap.width());         // biWidth
    out.i32(bitmap.height());        // biHeight: positive, rows bottom-up
    out.u16(kPlanes);                // biPlanes
    out.u16(bitCountOf(bitmap));     // biBitCount
    out.u32(kCompressionNone);       // biCompression
    out.u32(layout.imageSize);       // biSizeImage
    out.i32(kUnspecifiedResolution); // biXPelsPerMeter
    out.i32(kUnspecifiedResolution); // biYPelsPerMeter
    out.u32(layout.colourCount);     // biClrUsed
    out.u32(kAllColoursImportant);   // biClrImportant
}

void writeColourTable(LittleEndianWriter& out, const Palette& palette) {
    for (const PaletteEntry& entry : palette) {
        out.u8(entry.blue);     // rgbBlue
        out.u8(entry.green);    // rgbGreen
        out.u8(entry.red);      // rgbRed
        out.u8(entry.reserved); // rgbReserved
    }
}

// Bottom row first. The padding is written as zeros whatever the bitmap's memory holds there.
void writePixels(LittleEndianWriter& out, const Bitmap& bitmap) {
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const std::span<const std::uint8_t> row = bitmap.scanLine(y);
        out.bytes(row);
        out.zeros(bitmap.rowSize() - row.size());
    }
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    if (bitmap.pixelFormat() != PixelFormat::pf15bit && bitmap.pixelFormat() != PixelFormat::pf24bit) {
        Bitmap converted = bitmap;
        converted.setPixelFormat(PixelFormat::pf24bit);
        return encodeBmp(converted);
    }

    const Layout layout = layoutFor(bitmap);
    std::vector<std::uint8_t> file;
    file.reserve(layout.fileSize);
    LittleEndianWriter out(file);
    writeFileHeader(out, layout);
    if (layout.coreHeader) {
        writeCoreHeader(out, bitmap);
    } else {
        writeInfoHeader(out, bitmap, layout);
        writeColourTable(out, bitmap.palette());
    }
    writePixels(out, bitmap);
    return file;
}

} // namespace velmora
