#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <span>

namespace velmora {

// Decode a whole PNG or JPEG file into a 24-bit bitmap (pf24bit, rows upright). The picture's
// size is read first and held to the same bound as a BMP file's (Bitmap::sizeIsAllowed) before
// anything is decoded. Every refusal, whether the file is of another kind, damaged, truncated
// or too large, throws PlatformError "Bitmap image is not valid".
//
// PNG: every colour type and bit depth; 16-bit channels keep their top eight bits; transparent
// and partly transparent pixels are laid on black (each channel times alpha / 255, rounded to
// nearest). Gamma, colour-profile and other ancillary chunks are ignored.
[[nodiscard]] Bitmap readPng(std::span<const std::uint8_t> file);

// JPEG: baseline and progressive, grey, YCbCr and Adobe CMYK/YCCK; decoded without colour
// management (an embedded profile is ignored) and as stored, whatever an EXIF orientation says.
[[nodiscard]] Bitmap readJpeg(std::span<const std::uint8_t> file);

} // namespace velmora
