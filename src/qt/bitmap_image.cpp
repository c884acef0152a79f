#include "qt/bitmap_image.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace velmora {
namespace {

// Wraps the bitmap's rows without copying them; the caller copies before the bitmap can change.
QImage borrowedImage(const Bitmap& bitmap, QImage::Format format) {
    return QImage(bitmap.pixelBytes().data(), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.rowSize()), format);
}

QImage imageThroughColours(const Bitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgb colour = bitmap.colourAt(x, y);
            line[x] = qRgb(colour.red, colour.green, colour.blue);
        }
    }
    return image;
}

} // namespace

QImage toQImage(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    switch (bitmap.pixelFormat()) {
    case PixelFormat::pf24bit: return borrowedImage(bitmap, QImage::Format_BGR888).copy();
    case PixelFormat::pf15bit:
        // Qt reads 16-bit pixels as native words; the bitmap keeps them little-endian.
        if constexpr (std::endian::native == std::endian::little)
            return borrowedImage(bitmap, QImage::Format_RGB555).copy();
        else
            return imageThroughColours(bitmap);
    default: return imageThroughColours(bitmap);
    }
}

void copyToScreenImage(const Bitmap& bitmap, QImage& image) {
    if (bitmap.empty()) {
        image = QImage();
        return;
    }
    if (bitmap.pixelFormat() != PixelFormat::pf24bit) {
        image = toQImage(bitmap).convertToFormat(QImage::Format_RGB32);
        return;
    }
    if (image.size() != QSize(bitmap.width(), bitmap.height()) || image.format() != QImage::Format_RGB32)
        image = QImage(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    // Blue, green, red in memory read as one little-endian word are already 0x..RRGGBB; only the
    // last pixel of a row is read byte by byte, since its word would reach past the bitmap's end.
    const int last = bitmap.width() - 1;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* source = bitmap.scanLine(y).data();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < last; ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, source + 3 * x, sizeof word);
            line[x] = 0xFF000000U | qFromLittleEndian(word);
        }
        const std::uint8_t* lastPixel = source + 3 * last;
        line[last] = qRgb(lastPixel[2], lastPixel[1], lastPixel[0]);
    }
}

} // namespace velmora
