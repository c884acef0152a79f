// Feeds arbitrary bytes to the BMP reader. A refusal with one of the system's messages is a
// correct answer; any other exception, a crash, a sanitizer report or a hang is a finding. A
// decoded bitmap must hold exactly the bytes its size and format call for, and its pixels are
// read back so that a wrong size or format cannot hide.

#include "decoded_bitmap_check.h"
#include "platform/graphics/bmp_reader.h"
#include "platform/platform_error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        velmora::fuzz::checkDecodedBitmap(velmora::readBmp({data, size}));
    } catch (const velmora::PlatformError&) {
    }
    return 0;
}
