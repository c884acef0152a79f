#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colour_profile.h"
#include "platform/graphics/exif_orientation.h"

#include <cstdint>
#include <vector>

namespace velmora {

// What one format's decoder hands to the reading that finishes every picture the same way
// (picture_reading.h): the pixels as stored, and what the file says about showing them.
struct DecodedPicture {
    // pf24bit, rows as stored, transparent pixels laid on black; the colours are the file's
    // own samples, not yet converted from its profile.
    Bitmap bitmap;
    // Rgb, or Grey for a picture whose every pixel came from one grey sample.
    SampleModel samples = SampleModel::Rgb;
    // The embedded ICC profile; empty when there is none, or once the decoder has converted
    // the colours itself (a CMYK JPEG, whose inks never reach the bitmap).
    std::vector<std::uint8_t> iccProfile;
    Orientation orientation = Orientation::AsStored;
};

// The most working memory one picture's decoding may take besides its bitmap: libjpeg's
// coefficient buffer for a progressive file, libwebp's full-picture buffers for a lossless,
// transparent or animated one, the second bitmap of a quarter turn. A 16384 x 16384 progressive
// colour JPEG would need 768 MiB to 1.5 GiB of coefficients on top of its 768 MiB bitmap; real
// photos need a few tens of mebibytes. A picture over it is refused from its header, before
// the memory is taken.
inline constexpr std::uint64_t kDecodingBudgetBytes = std::uint64_t{512} << 20;

// Throws PlatformError::overDecodingBudget when workingBytes passes the budget.
void requireWithinDecodingBudget(std::uint64_t workingBytes);

} // namespace velmora
