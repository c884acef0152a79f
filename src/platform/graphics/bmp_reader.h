#pragma once

#include "platform/graphics/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// The most a BMP file can usefully hold: the pixels of the largest bitmap we accept at 32 bits
// per pixel (the widest storage, and more than any run-length encoding of it needs), with room
// for headers, masks and colour table. Bytes beyond it can never reach a bitmap, so no reader
// needs to load them.
inline constexpr std::uint64_t kMaxBmpFileBytes = Bitmap::kMaxPixelBytes24 / 3 * 4 + (std::uint64_t{1} << 20);

// Decodes a whole BMP file into a bitmap of its stored width, height, pixel format, palette
// and masks, rows upright whatever order the file keeps them in. A file of 0 bytes gives an
// empty bitmap. Throws PlatformError "Bitmap image is not valid" for data that cannot be a
// bitmap and "Stream read error" for a file that ends inside its headers, masks or colour table.
[[nodiscard]] Bitmap readBmp(std::span<const std::uint8_t> file);
// The same bitmap from a file's bytes that are the reader's to keep: when the file holds every row
// as the bitmap keeps it (the usual uncompressed file), the rows are put upright where they lie
// and the file's memory becomes the bitmap's, so a large picture takes its memory once.
[[nodiscard]] Bitmap readBmp(std::vector<std::uint8_t>&& file);

// The size a BMP file's headers declare: the width, and the number of rows whichever way they
// are stored.
struct BmpDeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// How many bytes from the start of a file readBmpDeclaredSize needs at most.
inline constexpr std::size_t kBmpDeclaredSizeBytes = 26;

// The declared size, from the file's first kBmpDeclaredSizeBytes bytes, so that a caller can
// decide whether to read a picture at all before it takes any memory for it. Only the signature
// is checked; readBmp checks the rest. Throws "Bitmap image is not valid" without the "BM"
// signature and "Stream read error" when the bytes end before the size fields.
[[nodiscard]] BmpDeclaredSize readBmpDeclaredSize(std::span<const std::uint8_t> fileStart);

} // namespace velmora
