#pragma once

// The one way a picture file becomes a bitmap, for the wizard (Picture::loadFromFile), its
// preview and the command line alike. The extension chooses the decoder (BMP, PNG, JPEG,
// WebP); what follows decoding is done here, once for every format and every front end:
//   1. the embedded colour profile converts the colours to sRGB (colour_profile.h);
//   2. the EXIF orientation turns the picture upright (upright_turn.h);
// and, before decoding, a shrink target lets a JPEG be decoded at a fraction of its size
// (shrink_on_load.h). A BMP file is used as stored, as it always was.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/decoded_picture.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shrink_on_load.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// Reads a BMP, PNG, JPEG or WebP file's content as the extension's kind. PNG, JPEG and WebP
// pictures come back pf24bit, in sRGB and upright; a BMP file in its own format. With a shrink
// target, the result may be smaller than the picture (never smaller than the box filter needs
// to make the same size of it); without one it is the whole picture. Throws as the decoders
// throw ("Bitmap image is not valid", "Picture needs ... MiB ..."); std::invalid_argument for
// an icon or a metafile, which have no pixels to read.
[[nodiscard]] Bitmap readPictureContent(PictureFileKind kind, std::vector<std::uint8_t> content,
                                        const std::optional<ShrinkTarget>& shrinkFor);

// The colour conversion and the upright turn, applied to what a decoder gave.
[[nodiscard]] Bitmap finishDecodedPicture(DecodedPicture decoded);

// What a picture file's header tells before any pixel is decoded.
struct PictureHeader {
    // The size the picture is shown at: its stored size, turned by its EXIF orientation.
    PictureSize size;
    // The memory decoding it takes besides its 24-bit bitmap of that size: the decoder's
    // working memory (libjpeg's coefficients for a multi-scan JPEG, libwebp's buffers for a
    // lossless, transparent or animated WebP) and a second bitmap for a quarter turn. A
    // caller that shares memory between pictures (batch) counts this plus the bitmap
    // (size.width x size.height x 3, rows padded to 4 bytes).
    std::uint64_t workingBytes = 0;
};

// The header of a BMP, PNG, JPEG or WebP file, its kind chosen by the extension, read a few
// kilobytes at a time (a JPEG's skipped segments, a WebP's chunks before its EXIF chunk are not
// read). Nothing when the file cannot be read, is of another kind, has a damaged header or
// declares a size beyond the bitmap bound; loading such a file gives the right message anyway.
[[nodiscard]] std::optional<PictureHeader> readPictureFileHeader(const std::string& fileName);

} // namespace velmora
