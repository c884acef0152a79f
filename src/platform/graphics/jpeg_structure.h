#pragma once

#include <cstdint>
#include <span>

namespace velmora {

// Walks a JPEG file's marker segments the way the decoder will and throws PlatformError
// "Bitmap image is not valid" unless the file is soundly built: it starts with SOI, every
// segment begins with a marker (fill bytes allowed) and fits in the file, entropy-coded data
// runs from each SOS to the next marker other than RSTn, and every Huffman table (DHT) holds at
// most 256 codes and exactly fills its segment. The walk stops at EOI or at the end of the file
// inside entropy-coded data.
//
// stb_image 2.27, the decoder Debian ships, writes past its tables for a DHT of more than 256
// codes; this walk keeps such files away from it. It sees every segment the decoder would act
// on, because the decoder reads each segment exactly as long as its length says or fails.
void checkJpegStructure(std::span<const std::uint8_t> file);

} // namespace velmora
