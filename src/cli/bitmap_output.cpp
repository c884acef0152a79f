#include "cli/bitmap_output.h"

#include "cli/command_line.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"

#include <iostream>

namespace velmora::cli {

PixelFormat formatForDepth(std::string_view depth) {
    if (depth == "24") return PixelFormat::pf24bit;
    if (depth == "16") return PixelFormat::pf15bit;
    throw UsageError("--depth must be 24 or 16, not " + std::string(depth));
}

std::vector<std::uint8_t> bitmapFileBytes(Bitmap bitmap, PixelFormat format) {
    bitmap.setPixelFormat(format);
    if (format == PixelFormat::pf24bit) {
        bitmap.setPalette({});
        bitmap.setHeaderForm(HeaderForm::Info);
    }
    return encodeBmp(bitmap);
}

void writeBitmapAt(Bitmap bitmap, PixelFormat format, const std::string& fileName) {
    const std::vector<std::uint8_t> bytes = bitmapFileBytes(std::move(bitmap), format);
    if (fileName != kStandardOutputName) return writeFileSafely(fileName, bytes);
    // Standard output passes bytes unchanged on every system (see writeStandardStreamsAsBytes).
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!std::cout.flush()) throw PlatformError::streamWriteError();
}

} // namespace velmora::cli
