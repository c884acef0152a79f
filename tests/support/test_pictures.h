#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

// A 24-bit bitmap filled with one colour.
[[nodiscard]] Bitmap solidBitmap(int width, int height, Rgb colour);

// A 24-bit bitmap whose every pixel differs from its neighbours, so a shifted or mirrored
// copy never matches by accident.
[[nodiscard]] Bitmap patternBitmap(int width, int height);

void setPixel(Bitmap& bitmap, int x, int y, Rgb colour);

// Writes the bitmap as a BMP file with the program's own writer.
void writeBmpFile(const std::string& fileName, const Bitmap& bitmap);

// Reads a BMP file with the program's own reader.
[[nodiscard]] Bitmap readBmpFile(const std::string& fileName);

// The full path of a PNG or JPEG fixture (or its reference bitmap) that
// tools/make_test_pictures.py made in tests/data/pictures.
[[nodiscard]] std::string fixturePicture(const std::string& name);

[[nodiscard]] std::string asString(const std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::string readFileBytes(const std::string& fileName);
void writeFileBytes(const std::string& fileName, const std::string& bytes);

} // namespace velmora::testing
