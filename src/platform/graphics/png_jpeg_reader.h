#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

// Decode a whole PNG or JPEG file into a 24-bit bitmap (pf24bit, rows upright), row by row
// through libpng or libjpeg-turbo: memory stays at the bitmap and a row or so. The picture's size
// is read from its header first and held to the same bound as a BMP file's
// (Bitmap::sizeIsAllowed) before anything is decoded. Every refusal, whether the file is of
// another kind, damaged, cut off or too large, throws PlatformError "Bitmap image is not valid";
// no refused file leaves any of its pixels behind.
//
// PNG: every colour type and bit depth; 16-bit channels keep their top eight bits; transparent
// and partly transparent pixels are laid on black (each channel times alpha / 255, rounded to
// nearest); a palette index past the palette's end is refused. Gamma, colour-profile and other
// ancillary chunks are ignored (not even inflated). CRCs are checked on every chunk read in full;
// reading stops after the last row, so nothing behind it is inflated or read.
[[nodiscard]] Bitmap readPng(std::span<const std::uint8_t> file);

// JPEG: baseline and progressive, grey, YCbCr and Adobe CMYK/YCCK; decoded as djpeg decodes
// (accurate integer transform, fancy upsampling), without colour management (an embedded profile
// is ignored) and as stored, whatever an EXIF orientation says. A file whose data ends before
// its last row or before its end marker, whose data is damaged, that leaves a component without
// any scan, that has more than 500 scans or whose scans together walk the picture's blocks more
// than 20 times over (16 million blocks for a smaller picture) is refused.
[[nodiscard]] Bitmap readJpeg(std::span<const std::uint8_t> file);

// How many bytes from the start of a PNG file readPngDeclaredSize needs: the signature, then
// the IHDR chunk's length, type, width and height.
inline constexpr std::size_t kPngDeclaredSizeBytes = 24;

// The size a PNG file's header declares, from its first kPngDeclaredSizeBytes bytes, when it is
// within the bitmap bound; nothing for anything else. Nothing else of the file is checked.
[[nodiscard]] std::optional<PictureSize> readPngDeclaredSize(std::span<const std::uint8_t> fileStart);

// The size a JPEG file's frame header declares, when libjpeg reads its markers up to the first
// scan without complaint; nothing otherwise. The scans' data are not read.
[[nodiscard]] std::optional<PictureSize> readJpegDeclaredSize(std::span<const std::uint8_t> file);

} // namespace velmora
