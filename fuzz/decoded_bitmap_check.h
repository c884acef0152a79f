#pragma once

// What every fuzz target checks on a bitmap that a reader returned: it holds exactly the bytes
// its size and format call for, at most 256 palette entries, and its pixels can be read back,
// so a wrong size or format cannot hide.

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <cstdlib>

namespace velmora::fuzz {

// Headers may legally claim up to 16384 x 16384 pixels from a few bytes. Reading back a quarter
// of a billion pixels takes the fuzzer many seconds per input, so pictures above this size have
// only their corners read; their buffer size is still checked exactly.
inline constexpr std::int64_t kPixelsReadBackInFull = std::int64_t{1} << 22;

inline unsigned readBack(const Bitmap& bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    unsigned checksum = 0;
    const auto touch = [&](int x, int y) {
        const Rgb colour = bitmap.colourAt(x, y);
        checksum += colour.red + colour.green + colour.blue;
    };
    if (static_cast<std::int64_t>(width) * height <= kPixelsReadBackInFull) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) touch(x, y);
    } else {
        touch(0, 0);
        touch(width - 1, 0);
        touch(0, height - 1);
        touch(width - 1, height - 1);
    }
    return checksum;
}

// Aborts (a finding) when the bitmap breaks its own invariants; reads its pixels back.
inline void checkDecodedBitmap(const Bitmap& bitmap) {
    const std::size_t rowSize = Bitmap::rowSizeFor(bitmap.width(), bitmap.pixelFormat());
    if (bitmap.rowSize() != rowSize ||
        bitmap.pixelBytes().size() != rowSize * static_cast<std::size_t>(bitmap.height()) ||
        bitmap.palette().size() > 256)
        std::abort();
    if (bitmap.empty()) return;
    volatile unsigned sink = readBack(bitmap);
    static_cast<void>(sink);
}

} // namespace velmora::fuzz
