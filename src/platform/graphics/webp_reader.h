#pragma once

#include "platform/graphics/decoded_picture.h"
#include "platform/graphics/picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

// Decodes a WebP file through libwebp (Debian's 1.2.4; the Windows build links the same
// version, cross-built from Debian's source): lossy or lossless, with or without alpha (laid on
// black: each channel times alpha / 255, rounded), the first frame of an animation as the
// animation shows it (on a transparent canvas, so on black). Its ICCP and EXIF chunks come
// with it for the reading to apply. The size is held to the bitmap bound and the working
// memory to the decoding budget from the headers, before anything is decoded. A file that is
// not WebP, damaged or cut off throws "Bitmap image is not valid".
[[nodiscard]] DecodedPicture readWebp(std::span<const std::uint8_t> file);

// What a WebP file's headers say, from its RIFF and first chunk headers: the picture's size and
// the working memory its decoding takes besides the bitmap. Nothing for a file libwebp does not
// recognise or beyond the bitmap bound.
struct WebpHeaderFacts {
    PictureSize size;
    std::uint64_t workingBytes = 0;
};
[[nodiscard]] std::optional<WebpHeaderFacts> readWebpHeaderFacts(std::span<const std::uint8_t> fileStart);

// How many bytes from a WebP file's start readWebpHeaderFacts needs: the RIFF header and the
// first chunk's header and the bytes that hold a picture's size in each kind of first chunk.
inline constexpr std::size_t kWebpHeaderBytes = 64;

} // namespace velmora
