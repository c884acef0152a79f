#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/bitmap.h"

namespace velmora {

// The opacity mix of a fitted picture F and a snapshot S, byte by byte. For a fitted byte q,
// the snapshot's byte p and the opacity pos (0..100, the snapshot's share in percent) the
// stored byte is n, reached through three steps in the 80-bit extended format (64-bit
// significand), each rounded to nearest with ties to even:
//     a = (q - p) / 100,   b = a * pos,   c = q - b,
// and n = c rounded to the nearest integer, ties to even. The result is the same on every
// processor and compiler: the steps are carried out in integer arithmetic, not in a hardware
// floating-point type.

inline constexpr int kMinOpacity = 0;
inline constexpr int kMaxOpacity = 100;

// The stored byte for one fitted byte q and snapshot byte p (each 0..255) at the given opacity.
// Throws std::invalid_argument for an opacity outside 0..100.
[[nodiscard]] std::uint8_t mixByte(int q, int p, int opacity);

// Every stored byte of one opacity, indexed q * 256 + p. Built on first use and kept for the
// rest of the run; the same bytes as mixByte. Throws std::invalid_argument for an opacity
// outside 0..100.
[[nodiscard]] std::span<const std::uint8_t, 256 * 256> mixTable(int opacity);

// Throws std::invalid_argument for an opacity outside 0..100.
void requireOpacity(int opacity);

// Mixes one row: byte i of the target becomes the stored byte of byte i of fitted and of the
// snapshot, for every byte of the snapshot's row. target may be fitted itself. Throws
// std::invalid_argument, changing nothing, for an opacity outside 0..100 or a fitted row or
// target shorter than the snapshot's.
void mixRow(std::span<const std::uint8_t> fitted, std::span<const std::uint8_t> snapshot,
            std::span<std::uint8_t> target, int opacity);

// Mixes fitted and snapshot into target at the given opacity. Takes the height H and width W
// from the snapshot; for each row y from the top it asks the snapshot, the fitted picture and
// the target for row y, in that order, and writes bytes 0..3W-1 of the target's row, never its
// padding. Nothing else of the target changes; target may be the same picture as fitted or
// snapshot.
//
// All three pictures must hold 24 bits per pixel: the caller brings them to that format first.
// Throws std::invalid_argument, changing nothing, for a picture of another format or an opacity
// outside 0..100. A fitted picture or target with fewer rows than the snapshot stops the mix at
// the first missing row with PlatformError "Scan line index out of range"; one whose rows are
// narrower than the snapshot's stops it there with std::invalid_argument. Either way the rows
// before stay written. An empty snapshot leaves the target as it is.
void mixPictures(const Bitmap& fitted, const Bitmap& snapshot, Bitmap& target, int opacity);

} // namespace velmora
