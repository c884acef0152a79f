// Feeds arbitrary bytes to the EXIF orientation reader, the one hand-written parser among the
// picture readers: it must never read outside the block, and always give one of the eight
// orientations.

#include "platform/graphics/exif_orientation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto orientation = static_cast<int>(velmora::readExifOrientation({data, size}));
    if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
