#pragma once

// WebP files and EXIF and ICC data damaged the ways real files are damaged (cut off, sizes and
// offsets beyond the file, values out of range, a profile's segments lost or shuffled) and the
// ways a crafted file is (sizes of gigabytes, millions of tags or frames), all made in code from
// the fixtures of tests/data/pictures. The readers' tests, their cost tests and the generator
// of the memory check (write_damaged_pictures) share them.

#include "platform/graphics/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::testing {

using Bytes = std::vector<std::uint8_t>;

struct DamagedPicture {
    const char* description;
    PictureFileKind kind;
    std::function<Bytes()> file;
    // What loading it throws, or nullptr when it loads.
    const char* refusal;
    // A file of the same kind that loads as the damaged one must: the same picture with the
    // damaged EXIF or ICC data taken out (as stored, unprofiled), or the undamaged file where the
    // damage leaves what matters whole. Empty when the file is refused.
    std::function<Bytes()> shownAs;
};

// Every damaged file, each named by a description unique among them.
[[nodiscard]] std::vector<DamagedPicture> damagedWebpExifIccPictures();

// The Display P3 profile the profiled fixtures carry.
[[nodiscard]] Bytes displayP3Profile();

// The extension a file of the kind is written with: "png", "jpg" or "webp".
[[nodiscard]] std::string extensionOf(PictureFileKind kind);

// A zlib stream of the bytes in stored (uncompressed) blocks, as a PNG iCCP chunk holds its
// profile, and the CRC a PNG chunk ends with; neither needs zlib.
[[nodiscard]] Bytes zlibStored(const Bytes& bytes);
[[nodiscard]] std::uint32_t pngCrc(const std::uint8_t* bytes, std::size_t size);

// The PNG file with the data of its iCCP chunk replaced: the profile's name, the compression
// method, then zlibData as it stands.
[[nodiscard]] Bytes pngWithProfileStream(const Bytes& png, const Bytes& zlibData);

} // namespace velmora::testing
