#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/decoded_picture.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shrink_on_load.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

// Decode a whole PNG or JPEG file into a 24-bit bitmap (pf24bit, rows as stored), row by row
// through libpng or libjpeg-turbo: memory stays at the bitmap and a row or so. The picture's size
// is read from its header first and held to the same bound as a BMP file's
// (Bitmap::sizeIsAllowed), and its working memory to the decoding budget, before anything is
// decoded. The embedded colour profile and EXIF orientation come with the pixels, for the
// reading (picture_reading.h) to apply. Every refusal, whether the file is of another kind,
// damaged, cut off or too large, throws PlatformError "Bitmap image is not valid"; a picture
// over the decoding budget throws "Picture needs ... MiB". No refused file leaves any of its
// pixels behind.
//
// PNG: every colour type and bit depth; 16-bit channels keep their top eight bits; transparent
// and partly transparent pixels are laid on black (each channel times alpha / 255, rounded to
// nearest); a palette index past the palette's end is refused. The iCCP profile (inflated to at
// most 16 MiB) and the eXIf chunk are read; gamma, text and other ancillary chunks are ignored
// (not even inflated). Every chunk up to IEND must be whole and its CRC right; reading stops
// after the last row, so nothing behind it is inflated.
[[nodiscard]] DecodedPicture readPng(std::span<const std::uint8_t> file);

// JPEG: baseline and progressive, grey, YCbCr and Adobe CMYK/YCCK; decoded as djpeg decodes
// (accurate integer transform, fancy upsampling). The EXIF orientation of the first APP1
// segment and the ICC profile of the APP2 segments come with the pixels; a CMYK picture's
// profile is applied here, ink by ink, since the inks never reach the bitmap. A file whose data
// ends before its last row or before its end marker, whose data is damaged, that leaves a
// component without any scan, that has more than 500 scans or whose scans together walk the
// picture's blocks more than 20 times over (16 million blocks for a smaller picture) is
// refused. With a shrink target, a picture at least twice as large as the target needs is
// decoded at 1/2, 1/4 or 1/8 of its size (shrinkDenominator).
[[nodiscard]] DecodedPicture readJpeg(std::span<const std::uint8_t> file);
[[nodiscard]] DecodedPicture readJpeg(std::span<const std::uint8_t> file,
                                      const std::optional<ShrinkTarget>& shrinkFor);

// The EXIF orientation of a PNG file from its start, as readPng finds it: the first eXIf chunk
// whose CRC is right, looked for before the pixel data among the chunks that lie whole in
// fileStart. As stored when there is none.
[[nodiscard]] Orientation readPngHeaderOrientation(std::span<const std::uint8_t> fileStart);

// How many bytes from the start of a PNG file readPngDeclaredSize needs: the signature, then
// the IHDR chunk's length, type, width and height.
inline constexpr std::size_t kPngDeclaredSizeBytes = 24;

// The size a PNG file's header declares, from its first kPngDeclaredSizeBytes bytes, when it is
// within the bitmap bound; nothing for anything else. Nothing else of the file is checked.
[[nodiscard]] std::optional<PictureSize> readPngDeclaredSize(std::span<const std::uint8_t> fileStart);

// Up to maxBytes of a file from byte offset on; none past its end.
using JpegPieceReader = std::function<std::vector<std::uint8_t>(std::uint64_t offset, std::size_t maxBytes)>;

// What a JPEG file's markers say before the first scan: its stored size, its EXIF orientation,
// and the working memory decoding it takes besides the bitmap (libjpeg's coefficient buffer for
// a file of several scans).
struct JpegHeaderFacts {
    PictureSize size;
    Orientation orientation = Orientation::AsStored;
    std::uint64_t workingBytes = 0;
};

// Reads a JPEG's markers up to the first scan a few kilobytes at a time, skipping the segments
// it does not need without reading them; nothing when libjpeg or we refuse them or the size is
// beyond the bitmap bound.
[[nodiscard]] std::optional<JpegHeaderFacts> readJpegHeaderFacts(const JpegPieceReader& read);

// The size a JPEG file's frame header declares, when libjpeg reads its markers up to the first
// scan without complaint; nothing otherwise. The scans' data are not read.
[[nodiscard]] std::optional<PictureSize> readJpegDeclaredSize(std::span<const std::uint8_t> file);

} // namespace velmora
