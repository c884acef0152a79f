// Feeds arbitrary bytes to the BMP reader. A refusal with one of the system's messages is a
// correct answer; any other exception, a crash, a sanitizer report or a hang is a finding. A
// decoded bitmap must hold exactly the bytes its size and format call for, and its pixels are
// read back so that a wrong size or format cannot hide. The reader that keeps the file's own
// memory for the rows must give the same bitmap, or refuse with the same message, as the one
// that only looks at the bytes.

#include "decoded_bitmap_check.h"
#include "platform/graphics/bmp_reader.h"
#include "platform/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The bitmap, or the refusal's message.
struct Outcome {
    std::optional<velmora::Bitmap> bitmap;
    std::string refusal;
};

template <typename Read> Outcome outcomeOf(Read read) {
    try {
        return {read(), {}};
    } catch (const velmora::PlatformError& error) {
        return {std::nullopt, error.what()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Outcome viewed =
        outcomeOf([&] { return velmora::readBmp(std::span<const std::uint8_t>(data, size)); });
    const Outcome taken =
        outcomeOf([&] { return velmora::readBmp(std::vector<std::uint8_t>(data, data + size)); });
    if (viewed.bitmap.has_value() != taken.bitmap.has_value() || viewed.refusal != taken.refusal)
        std::abort();
    if (!viewed.bitmap) return 0;
    if (!(*viewed.bitmap == *taken.bitmap)) std::abort();
    velmora::fuzz::checkDecodedBitmap(*viewed.bitmap);
    return 0;
}
