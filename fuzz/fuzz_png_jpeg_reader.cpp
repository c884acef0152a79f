// Feeds arbitrary bytes to the PNG, JPEG and WebP readers (libpng, libjpeg-turbo and libwebp
// underneath) and what they decode through the steps every picture goes through after decoding:
// the EXIF turn and the colour profile's conversion (Little CMS). Each reader refuses at once
// what does not start with its own signature, so one input exercises the decoder its first
// bytes choose, and the seeds are PNG, JPEG and WebP files with profiles and orientations. A
// refusal with "Bitmap image is not valid" or for the decoding budget is a correct answer;
// anything else that goes wrong is a finding. A decoded bitmap must be 24 bits per pixel and pass
// the same checks as a BMP reader's. The JPEG reader also runs once more with a shrink target, and
// its header reading on its own.

#include "decoded_bitmap_check.h"
#include "platform/graphics/picture_reading.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/graphics/webp_reader.h"
#include "platform/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename Reader> void decode(Reader reader, std::span<const std::uint8_t> file) {
    try {
        const velmora::Bitmap bitmap = velmora::finishDecodedPicture(reader(file));
        if (bitmap.pixelFormat() != velmora::PixelFormat::pf24bit) std::abort();
        velmora::fuzz::checkDecodedBitmap(bitmap);
    } catch (const velmora::PlatformError& error) {
        if (error.kind() != velmora::ErrorKind::InvalidBitmap &&
            error.kind() != velmora::ErrorKind::OverDecodingBudget)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file{data, size};
    decode([](std::span<const std::uint8_t> bytes) { return velmora::readPng(bytes); }, file);
    decode([](std::span<const std::uint8_t> bytes) { return velmora::readJpeg(bytes); }, file);
    decode(
        [](std::span<const std::uint8_t> bytes) {
            return velmora::readJpeg(bytes, velmora::ShrinkTarget{velmora::BoxFit::Fill, 40, 30});
        },
        file);
    decode([](std::span<const std::uint8_t> bytes) { return velmora::readWebp(bytes); }, file);
    static_cast<void>(velmora::readJpegDeclaredSize(file));
    static_cast<void>(velmora::readWebpHeaderFacts(file));
    return 0;
}
