#pragma once

// Four 32-bit words in one vector register, for the kernels that move three-byte pixels.
//
// A loop over three-byte pixels needs its bytes regrouped, and at the plain x86-64 level (SSE2,
// which has no byte shuffle) GCC leaves such loops scalar however they are written. GCC's and
// Clang's generic vector types say the regrouping in whole words instead: the same source becomes
// SSE2 on x86-64, NEON on ARM and plain words anywhere else, with no intrinsics and no check of
// the processor at run time. __builtin_shufflevector is in Clang and in GCC from version 12.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velmora {

// The kernels read pixel bytes as little-endian words: blue in a word's low byte.
static_assert(std::endian::native == std::endian::little, "the pixel kernels assume little-endian words");

using Words4 = std::uint32_t __attribute__((vector_size(16)));
using WordMask4 = std::int32_t __attribute__((vector_size(16)));

// Sixteen bytes from anywhere, without alignment.
inline Words4 loadWords4(const std::uint8_t* bytes) {
    Words4 words;
    std::memcpy(&words, bytes, sizeof words);
    return words;
}

inline void storeWords4(std::uint8_t* bytes, Words4 words) { std::memcpy(bytes, &words, sizeof words); }

// All ones in each word that is zero, zero in the others.
inline Words4 onesWhereZero(Words4 words) {
    const WordMask4 mask = words == Words4{};
    return std::bit_cast<Words4>(mask);
}

inline bool allZero(Words4 words) {
    const auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(words);
    return (halves[0] | halves[1]) == 0;
}

} // namespace velmora
