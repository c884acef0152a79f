#pragma once

#include "platform/graphics/bitmap.h"
#include "win32/win32_handles.h"

#include <cstdint>

namespace velmora {

// A 32-bit top-down device-independent bitmap, selected into a memory device context of its
// own, so it can be filled row by row and copied to the screen with one BitBlt.
class ScreenBitmap {
public:
    ScreenBitmap() = default;
    ScreenBitmap(const ScreenBitmap&) = delete;
    ScreenBitmap& operator=(const ScreenBitmap&) = delete;
    ~ScreenBitmap();

    // Makes a bitmap of that size; keeps the present one (and its pixels) when the size fits.
    // A size of 0 in either direction leaves the bitmap empty.
    void resize(int width, int height);

    [[nodiscard]] bool empty() const { return bits_ == nullptr; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] HDC dc() const { return dc_.get(); }
    // Pixels as 0x00RRGGBB words; the caller calls GdiFlush() before writing after drawing.
    [[nodiscard]] std::uint32_t* row(int y) const { return bits_ + static_cast<std::ptrdiff_t>(y) * width_; }

private:
    void release();

    MemoryDc dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The bitmap copied into screen, in one pass, resizing screen to fit. 24-bit bitmaps are copied
// a word at a time; every other format goes pixel by pixel through its colours. Used for the
// canvas, which is copied again after every change while the user drags a logo.
void copyToScreenBitmap(const Bitmap& bitmap, ScreenBitmap& screen);

} // namespace velmora
