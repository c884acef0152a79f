// Feeds arbitrary bytes to the PNG and to the JPEG reader (libpng and libjpeg-turbo underneath). Each reader
// refuses at once what does not start with its own signature, so one input exercises the
// decoder its first bytes choose, and the seeds are plain PNG and JPEG files. A refusal with
// "Bitmap image is not valid" is a correct answer; anything else that goes wrong is a finding.
// A decoded bitmap must be 24 bits per pixel and pass the same checks as a BMP reader's.

#include "decoded_bitmap_check.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void decode(velmora::Bitmap (*reader)(std::span<const std::uint8_t>), std::span<const std::uint8_t> file) {
    try {
        const velmora::Bitmap bitmap = reader(file);
        if (bitmap.pixelFormat() != velmora::PixelFormat::pf24bit) std::abort();
        velmora::fuzz::checkDecodedBitmap(bitmap);
    } catch (const velmora::PlatformError& error) {
        if (error.kind() != velmora::ErrorKind::InvalidBitmap) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decode(velmora::readPng, {data, size});
    decode(velmora::readJpeg, {data, size});
    return 0;
}
