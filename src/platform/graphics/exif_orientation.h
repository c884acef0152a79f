#pragma once

#include <cstdint>
#include <span>

namespace velmora {

// How a camera says its picture must be turned to be seen upright: EXIF's Orientation tag
// (0x0112), 1 to 8. Each value names where the stored picture's first row and first column
// belong: 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to bottom,
// 5 mirrored about the main diagonal (transposed), 6 turned a quarter clockwise, 7 mirrored
// about the other diagonal, 8 turned a quarter anticlockwise.
enum class Orientation : std::uint8_t {
    AsStored = 1,
    MirroredAcross = 2,
    HalfTurn = 3,
    MirroredDown = 4,
    Transposed = 5,
    QuarterClockwise = 6,
    Transversed = 7,
    QuarterAnticlockwise = 8,
};

// Whether the upright picture's width is the stored picture's height.
[[nodiscard]] constexpr bool swapsSides(Orientation orientation) {
    return static_cast<int>(orientation) >= static_cast<int>(Orientation::Transposed);
}

// The Orientation tag of an EXIF block as JPEG's APP1 segment, PNG's eXIf chunk or WebP's EXIF
// chunk holds it: a TIFF structure in either byte order, optionally behind the "Exif\0\0" mark
// JPEG puts first (some WebP writers copy it along). Only the first directory is looked at and
// only that one entry read; every offset is checked against the block. Anything damaged,
// missing or out of range means AsStored: a picture is never refused for its EXIF data.
[[nodiscard]] Orientation readExifOrientation(std::span<const std::uint8_t> exif);

} // namespace velmora
