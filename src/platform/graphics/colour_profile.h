#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

// The colours a decoder hands over before they become the bitmap's blue-green-red bytes.
enum class SampleModel {
    Rgb,          // blue-green-red, as a bitmap holds them
    Grey,         // one sample, laid into all three channels
    InvertedCmyk, // four inks as Adobe's JPEG files store them: 255 is no ink
};

// Turns a picture's colours from its embedded ICC profile into sRGB, the colours every screen
// and the simulator show, through Little CMS 2. Viewers and browsers (Firefox's default, and
// Chrome, which reads only a profile's perceptual table) convert photos with the perceptual
// intent; for the matrix-and-curve profiles of cameras and phones (Display P3, Adobe RGB) it is
// the same as relative colorimetric, and for table-based ones (CMYK printing profiles) it maps
// what lies outside sRGB smoothly instead of clipping it. No black point compensation, as
// viewers use none.
//
// Conversions are made once for each profile and kept for the next picture that carries the
// same bytes (the last few profiles), so a batch of one camera's photos builds one. A kept
// conversion is shared by threads reading at once.
class SrgbConversion {
public:
    // The conversion for pictures whose samples follow the model and carry this profile;
    // nothing when the profile is damaged, unusable, of another colour model than the samples,
    // or changes no colour by more than 1 (an sRGB profile by any maker), so such a picture
    // keeps exactly the pixels it has without a profile.
    [[nodiscard]] static std::shared_ptr<const SrgbConversion>
    forProfile(std::span<const std::uint8_t> profile, SampleModel model);

    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    [[nodiscard]] SampleModel model() const { return model_; }

    // Converts every pixel of a pf24bit bitmap in place, for the Rgb and Grey models (a grey
    // picture's three channels are equal and its middle one is read).
    void convertInPlace(Bitmap& picture) const;

    // Converts one row of width pixels of the model's samples (three bytes blue-green-red, one
    // grey byte, or four inverted inks) into blue-green-red bytes; for Rgb the two may be the same
    // row.
    void convertRow(const std::uint8_t* samples, std::uint8_t* bgr, int width) const;

    struct Transform;
    SrgbConversion(std::unique_ptr<Transform> transform, SampleModel model);

private:
    std::unique_ptr<Transform> transform_;
    SampleModel model_;
};

} // namespace velmora
