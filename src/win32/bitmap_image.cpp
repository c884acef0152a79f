#include "win32/bitmap_image.h"

#include <cstring>
#include <stdexcept>

namespace velmora {

ScreenBitmap::~ScreenBitmap() { release(); }

void ScreenBitmap::release() {
    if (bitmap_ == nullptr) return;
    SelectObject(dc_.get(), original_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void ScreenBitmap::resize(int width, int height) {
    if (width == width_ && height == height_ && bitmap_ != nullptr) return;
    release();
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: rows top-down, as the program keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) throw std::runtime_error("Out of system resources");
    original_ = SelectObject(dc_.get(), bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

void copyToScreenBitmap(const Bitmap& bitmap, ScreenBitmap& screen) {
    screen.resize(bitmap.width(), bitmap.height());
    if (screen.empty()) return;
    GdiFlush();
    if (bitmap.pixelFormat() != PixelFormat::pf24bit) {
        for (int y = 0; y < bitmap.height(); ++y) {
            std::uint32_t* line = screen.row(y);
            for (int x = 0; x < bitmap.width(); ++x) {
                const Rgb colour = bitmap.colourAt(x, y);
                line[x] = static_cast<std::uint32_t>(colour.red) << 16 |
                          static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
            }
        }
        return;
    }
    // Blue, green, red in memory read as one little-endian word are already 0x..RRGGBB (Windows
    // runs little-endian); only the last pixel of a row is read byte by byte, since its word
    // would reach past the bitmap's end.
    const int last = bitmap.width() - 1;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* source = bitmap.scanLine(y).data();
        std::uint32_t* line = screen.row(y);
        for (int x = 0; x < last; ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, source + 3 * x, sizeof word);
            line[x] = word & 0x00FFFFFFU;
        }
        const std::uint8_t* lastPixel = source + 3 * last;
        line[last] = static_cast<std::uint32_t>(lastPixel[2]) << 16 |
                     static_cast<std::uint32_t>(lastPixel[1]) << 8 | lastPixel[0];
    }
}

} // namespace velmora
