// Feeds arbitrary bytes to the BMP reader. A refusal with one of the system's messages is a
// correct answer; any other exception, a crash, a sanitizer report or a hang is a finding. A
// decoded bitmap must hold exactly the bytes its size and format call for, and its pixels are
// read back so that a wrong size or format cannot hide.

#include "platform/graphics/bmp_reader.h"
#include "platform/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Headers may legally claim up to 16384 x 16384 pixels from a few bytes. Reading back a quarter
// of a billion pixels takes the fuzzer many seconds per input, so pictures above this size have
// only their corners read; their buffer size is still checked exactly.
constexpr std::int64_t kPixelsReadBackInFull = std::int64_t{1} << 22;

unsigned readBack(const velmora::Bitmap& bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    unsigned checksum = 0;
    const auto touch = [&](int x, int y) {
        const velmora::Rgb colour = bitmap.colourAt(x, y);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const velmora::Bitmap bitmap = velmora::readBmp({data, size});
        const std::size_t rowSize = velmora::Bitmap::rowSizeFor(bitmap.width(), bitmap.pixelFormat());
        if (bitmap.rowSize() != rowSize ||
            bitmap.pixelBytes().size() != rowSize * static_cast<std::size_t>(bitmap.height()) ||
            bitmap.palette().size() > 256)
            std::abort();
        if (bitmap.empty()) return 0;
        volatile unsigned sink = readBack(bitmap);
        static_cast<void>(sink);
    } catch (const velmora::PlatformError&) {
    }
    return 0;
}
