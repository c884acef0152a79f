#pragma once

#include <cstdint>
#include <span>

namespace velmora {

// Walks a PNG file's chunks, from behind the 8-byte signature to IEND, and throws PlatformError
// "Bitmap image is not valid" unless each chunk (length, type, data, CRC) lies wholly inside the
// file. stb_image takes a chunk's length on trust and reserves memory for it before it reads the
// data, up to a gigabyte for a file of a hundred bytes; after this walk it never reserves more
// than the file holds. CRCs are not checked, as stb does not check them.
void checkPngStructure(std::span<const std::uint8_t> file);

} // namespace velmora
