#include "wizard/blend_arithmetic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace velmora {

namespace {

// The mix must give the same bytes everywhere, and a long double is the 80-bit extended format
// only on x86 with GCC or Clang: MSVC makes it a double, 64-bit ARM Linux a 128-bit quad, and
// either rounds some bytes differently. So the extended steps are carried out on integers.
//
// Each step works out its exact result as an integer of up to 128 bits times a power of two,
// then rounds that integer to 64 significant bits, to nearest with ties to even, as the
// hardware does. Exactness of the intermediate integer is what makes the emulation bit-exact:
//   - d / 100 is computed to 72 fraction bits (at least 66 significant bits for |d| >= 1) with
//     the division's remainder kept as a sticky bit, which is all that rounding needs below the
//     64th bit;
//   - a * pos is a 64-bit significand times at most 100, exactly 128 bits wide at most;
//   - q - b: b lies between 0.0099 and 255 in magnitude (or is 0), so its exponent lies between
//     -70 and -56; q shifted to that exponent stays below 2^78, and the difference is exact.

// An unsigned 128-bit integer. Spelled out because MSVC has no __int128.
struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const UInt128&, const UInt128&) = default;
};

constexpr UInt128 kOne{0, 1};

bool operator<(const UInt128& a, const UInt128& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

UInt128 add(const UInt128& a, const UInt128& b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1U : 0U), low};
}

// a - b for a >= b.
UInt128 subtract(const UInt128& a, const UInt128& b) {
    return {a.high - b.high - (a.low < b.low ? 1U : 0U), a.low - b.low};
}

// For 0 <= shift < 128.
UInt128 shiftLeft(const UInt128& x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return {x.low << (shift - 64), 0};
    return {(x.high << shift) | (x.low >> (64 - shift)), x.low << shift};
}

// For 0 <= shift < 128.
UInt128 shiftRight(const UInt128& x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return {0, x.high >> (shift - 64)};
    return {x.high >> shift, (x.low >> shift) | (x.high << (64 - shift))};
}

int bitLength(const UInt128& x) {
    return static_cast<int>(x.high != 0 ? 64 + std::bit_width(x.high) : std::bit_width(x.low));
}

UInt128 multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0xFFFF'FFFFU;
    const std::uint64_t aLow = a & mask;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & mask;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Sums of three 32-bit pieces: below 2^34, no overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & mask) + (highLow & mask);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & mask)};
}

struct Division {
    UInt128 quotient;
    std::uint32_t remainder = 0;
};

// Schoolbook division by 32-bit digits; every partial dividend is below divisor * 2^32.
Division divide(const UInt128& dividend, std::uint32_t divisor) {
    const std::array<std::uint64_t, 4> digits{dividend.high >> 32, dividend.high & 0xFFFF'FFFFU,
                                              dividend.low >> 32, dividend.low & 0xFFFF'FFFFU};
    std::array<std::uint64_t, 4> quotientDigits{};
    std::uint64_t remainder = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::uint64_t partial = (remainder << 32) | digits[i];
        quotientDigits[i] = partial / divisor;
        remainder = partial % divisor;
    }
    return {{(quotientDigits[0] << 32) | quotientDigits[1], (quotientDigits[2] << 32) | quotientDigits[3]},
            static_cast<std::uint32_t>(remainder)};
}

// x / 2^shift rounded to nearest, ties to even, for 0 < shift < 128. stickyBelow says that
// the exact value had nonzero bits below x as well.
UInt128 roundedShiftRight(const UInt128& x, int shift, bool stickyBelow) {
    const UInt128 kept = shiftRight(x, shift);
    const UInt128 dropped = subtract(x, shiftLeft(kept, shift));
    const UInt128 half = shiftLeft(kOne, shift - 1);
    const bool roundUp = half < dropped || (dropped == half && (stickyBelow || (kept.low & 1U) != 0));
    return roundUp ? add(kept, kOne) : kept;
}

// A number of the extended format: (-1)^negative * significand * 2^exponent, the significand
// either 0 (the number zero) or with its top bit set.
struct Extended {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
    friend bool operator==(const Extended&, const Extended&) = default;
};

// The extended number nearest to (-1)^negative * x * 2^exponent. stickyBelow as above; it
// matters only when x has more than 64 bits, which the callers that set it make sure of.
Extended roundToExtended(bool negative, const UInt128& x, int exponent, bool stickyBelow) {
    if (x == UInt128{}) return {};
    const int excess = bitLength(x) - 64;
    if (excess <= 0) return {negative, shiftLeft(x, -excess).low, exponent + excess};
    const UInt128 rounded = roundedShiftRight(x, excess, stickyBelow);
    // Rounding up from 2^64 - 1 carries to 2^64, whose lowest bit is 0: halving it is exact.
    if (rounded.high != 0) return {negative, shiftRight(rounded, 1).low, exponent + excess + 1};
    return {negative, rounded.low, exponent + excess};
}

// a = d / 100.
Extended divideByHundred(int d) {
    constexpr int fractionBits = 72;
    if (d == 0) return {};
    const UInt128 scaled{static_cast<std::uint64_t>(std::abs(d)) << (fractionBits - 64), 0};
    const Division division = divide(scaled, 100);
    return roundToExtended(d < 0, division.quotient, -fractionBits, division.remainder != 0);
}

// b = a * pos.
Extended multiplyByOpacity(const Extended& a, int opacity) {
    return roundToExtended(a.negative, multiply(a.significand, static_cast<std::uint64_t>(opacity)),
                           a.exponent, false);
}

// c = q - b.
Extended subtractFrom(int q, const Extended& b) {
    const UInt128 whole{0, static_cast<std::uint64_t>(q)};
    if (b.significand == 0) return roundToExtended(false, whole, 0, false);
    const UInt128 aligned = shiftLeft(whole, -b.exponent);
    const UInt128 part{0, b.significand};
    if (b.negative) return roundToExtended(false, add(aligned, part), b.exponent, false);
    if (part < aligned) return roundToExtended(false, subtract(aligned, part), b.exponent, false);
    return roundToExtended(true, subtract(part, aligned), b.exponent, false);
}

// n = c rounded to the nearest integer, ties to even. Every nonzero c here is below 2^8 in
// magnitude, so its exponent is negative.
int roundToInteger(const Extended& c) {
    // A 64-bit significand shifted down by more than 64 bits leaves less than one half.
    if (c.significand == 0 || c.exponent < -64) return 0;
    const auto magnitude = static_cast<int>(roundedShiftRight({0, c.significand}, -c.exponent, false).low);
    return c.negative ? -magnitude : magnitude;
}

void requireOpacity(int opacity) {
    if (opacity < kMinOpacity || opacity > kMaxOpacity)
        throw std::invalid_argument("Opacity must lie between 0 and 100");
}

// A picture row is mixed in blocks of this many bytes.
constexpr std::size_t kBlockBytes = 32;
using Block = std::array<std::uint8_t, kBlockBytes>;

// 100 v + 50 for the exact value v = q - (q - p) * pos / 100 = (q * (100 - pos) + p * pos) / 100:
// at most 25550. Every product is taken in 16 bits, so that compilers keep to 16-bit lanes.
std::uint16_t raisedHundredths(std::uint8_t q, std::uint8_t p, std::uint16_t opacity) {
    const auto keep = static_cast<std::uint16_t>(kMaxOpacity - opacity);
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(q * keep) + static_cast<std::uint16_t>(p * opacity) + 50);
}

// v rounded to the nearest integer, halves to even, from 100 v + 50. Dividing by 100 rounds
// halves up, to k; 100 v + 50 is a multiple of 100 exactly at a half, so taking 1 from it when k
// is odd brings such a half down to k - 1 and leaves every other quotient as it was.
std::uint8_t roundHalfToEven(std::uint16_t raised) {
    const auto up = static_cast<std::uint16_t>(raised / 100);
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(raised - (up & 1U)) / 100);
}

struct IrregularByte {
    std::uint8_t q = 0;
    std::uint8_t p = 0;
};

// Everything the mix needs for one opacity.
struct OpacityMix {
    // Every stored byte, indexed q * 256 + p.
    std::array<std::uint8_t, 256 * 256> bytes{};
    // The bytes (q, p) whose stored byte is not v rounded half to even: none at most opacities,
    // never more than a few hundred. Integer arithmetic alone gives every other stored byte.
    std::vector<IrregularByte> irregularBytes;
    // The distances |q - p| of the irregular bytes, a few dozen at most, as a set of 256 bits laid
    // out for a lookup by nibbles: byte (e / 128) * 16 + e % 16 has bit (e / 16) % 8 for distance e.
    std::array<std::uint8_t, 32> irregularDistances{};
};

// Every stored byte is v rounded half to even, but for a few halves. The exact value v is a
// whole number of hundredths, so unless it is exactly halfway between two integers it lies at
// least 0.01 from every such half. The steps stay far closer to v: a is within 2^-64 of d / 100
// relative to its size, b within about 2^-63 relative of d * pos / 100 (at most 255), so within
// 2^-55 absolutely, and rounding c adds at most 2^-64 relative of a value below 2^8, 2^-56. So c
// is within 2^-54 of v and rounds to the integer nearest v. At a half the steps may land on
// either side of it, and only the emulation can tell which, unless b came out exactly
// d * pos / 100: then c = q - b is exactly v, a half below 2^8 that the format holds, and goes
// to even. The exhaustive test checks every byte against the hardware extended type as well.
void fill(OpacityMix& mix, int opacity) {
    for (int q = 0; q < 256; ++q) {
        for (int p = 0; p < 256; ++p)
            mix.bytes[static_cast<std::size_t>(q * 256 + p)] = roundHalfToEven(
                raisedHundredths(static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(p), static_cast<std::uint16_t>(opacity)));
    }
    for (int d = -255; d <= 255; ++d) {
        // 100 v = 100 q - d * pos, so d alone decides whether v is a half, and then d * pos / 100
        // is one too: twice it, d * pos / 50, is odd.
        const int scaled = d * opacity;
        if ((scaled - 50) % 100 != 0) continue;
        const Extended b = multiplyByOpacity(divideByHundred(d), opacity);
        const int twiceExact = scaled / 50;
        const Extended exact = roundToExtended(twiceExact < 0, {0, static_cast<std::uint64_t>(std::abs(twiceExact))}, -1, false);
        if (b == exact) continue;
        for (int p = std::max(0, -d); p <= std::min(255, 255 - d); ++p) {
            const int q = p + d;
            const auto n = static_cast<std::uint8_t>(roundToInteger(subtractFrom(q, b)));
            std::uint8_t& stored = mix.bytes[static_cast<std::size_t>(q * 256 + p)];
            if (n == stored) continue;
            stored = n;
            mix.irregularBytes.push_back({static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(p)});
            const auto distance = static_cast<unsigned>(std::abs(d));
            mix.irregularDistances[(distance / 128) * 16 + distance % 16] |=
                static_cast<std::uint8_t>(1U << ((distance / 16) % 8));
        }
    }
}

const OpacityMix& opacityMix(int opacity) {
    requireOpacity(opacity);
    // Built on demand: a run meets a few opacities, and all of them would take 6.5 MB.
    constexpr auto opacities = static_cast<std::size_t>(kMaxOpacity - kMinOpacity + 1);
    static std::array<std::once_flag, opacities> built;
    static std::array<std::unique_ptr<OpacityMix>, opacities> mixes;
    const auto index = static_cast<std::size_t>(opacity - kMinOpacity);
    std::call_once(built[index], [&] {
        auto mix = std::make_unique<OpacityMix>();
        fill(*mix, opacity);
        mixes[index] = std::move(mix);
    });
    return *mixes[index];
}

void mixByTable(const std::uint8_t* fitted, const std::uint8_t* snapshot, std::uint8_t* target,
                std::size_t count, const OpacityMix& mix) {
    for (std::size_t i = 0; i < count; ++i)
        target[i] = mix.bytes[(static_cast<std::size_t>(fitted[i]) << 8) | snapshot[i]];
}

// The bytes of a block that may be irregular, bit i for byte i. Every other byte of the block is
// v rounded half to even, so only these need the table.
using IrregularFinder = std::uint32_t (*)(const std::uint8_t* fitted, const std::uint8_t* snapshot,
                                          const OpacityMix& mix);

constexpr std::uint32_t kEveryByte = 0xFFFF'FFFF;
static_assert(kBlockBytes == 32, "one bit a byte in a 32-bit word");

// Looking for a single irregular byte costs little, and the default opacity 30 has exactly one;
// at the few opacities with more, every byte of a block that differs goes through the table.
std::uint32_t mayBeIrregularPortable(const std::uint8_t* fitted, const std::uint8_t* snapshot,
                                     const OpacityMix& mix) {
    if (mix.irregularBytes.empty()) return 0;
    if (mix.irregularBytes.size() > 1) return kEveryByte;
    const IrregularByte irregular = mix.irregularBytes.front();
    std::uint8_t found = 0;
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        found |= static_cast<std::uint8_t>((fitted[i] == irregular.q) & (snapshot[i] == irregular.p));
    return found != 0 ? kEveryByte : 0;
}

// Where the fitted byte equals the snapshot's, d is 0, so a and b are 0 and c is q exactly: the
// stored byte is the fitted byte. Outside the logos, the great majority of the canvas, whole rows
// and blocks are such and are copied as they are.
//
// Two pictures never share pixels, so the target's row either is one of the sources' or overlaps
// neither: a copy onto itself is left out, and mixed bytes go through a local block.

// Plain loops over a fixed-size block, which the compiler turns into vector code.
template <IrregularFinder mayBeIrregular>
[[gnu::always_inline]] inline void mixBlock(const std::uint8_t* fitted, const std::uint8_t* snapshot,
                                            std::uint8_t* target, int opacity, const OpacityMix& mix) {
    if (std::memcmp(fitted, snapshot, kBlockBytes) == 0) {
        if (target != fitted) std::memcpy(target, fitted, kBlockBytes);
        return;
    }
    Block mixed;
    const std::uint32_t irregular = mayBeIrregular(fitted, snapshot, mix);
    if (irregular == kEveryByte) {
        mixByTable(fitted, snapshot, mixed.data(), kBlockBytes, mix);
    } else {
        const auto weight = static_cast<std::uint16_t>(opacity);
        for (std::size_t i = 0; i < kBlockBytes; ++i)
            mixed[i] = roundHalfToEven(raisedHundredths(fitted[i], snapshot[i], weight));
        for (std::uint32_t left = irregular; left != 0; left &= left - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(left));
            mixed[i] = mix.bytes[(static_cast<std::size_t>(fitted[i]) << 8) | snapshot[i]];
        }
    }
    std::memcpy(target, mixed.data(), kBlockBytes);
}

template <IrregularFinder mayBeIrregular>
[[gnu::always_inline]] inline void mixRowWith(const std::uint8_t* fitted, const std::uint8_t* snapshot,
                                              std::uint8_t* target, std::size_t count, int opacity,
                                              const OpacityMix& mix) {
    if (std::memcmp(fitted, snapshot, count) == 0) {
        if (target != fitted) std::memcpy(target, fitted, count);
        return;
    }
    std::size_t i = 0;
    for (; i + kBlockBytes <= count; i += kBlockBytes)
        mixBlock<mayBeIrregular>(fitted + i, snapshot + i, target + i, opacity, mix);
    Block tail;
    mixByTable(fitted + i, snapshot + i, tail.data(), count - i, mix);
    std::memcpy(target + i, tail.data(), count - i);
}

using RowMixer = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t, int,
                          const OpacityMix&);

void mixRowPortable(const std::uint8_t* fitted, const std::uint8_t* snapshot, std::uint8_t* target,
                    std::size_t count, int opacity, const OpacityMix& mix) {
    mixRowWith<mayBeIrregularPortable>(fitted, snapshot, target, count, opacity, mix);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// With AVX2 a block finds its possibly irregular bytes one by one, so at the opacities with many
// irregular bytes only a few bytes of a block take the table. A byte may be irregular when its
// distance e = |q - p| is one of the irregular bytes' distances: a superset of them, which is all
// exactness needs. The distance set is looked up 32 bytes at a time by nibbles: a byte shuffle
// of the set's low half (distances below 128; index bytes with the top bit set give zero) or its
// high half picks the bits of e's column e % 16, and a second shuffle gives e's bit in it.
[[gnu::target("avx2")]] inline std::uint32_t mayBeIrregularAvx2(const std::uint8_t* fitted,
                                                                  const std::uint8_t* snapshot,
                                                                  const OpacityMix& mix) {
    if (mix.irregularBytes.empty()) return 0;
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fitted));
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(snapshot));
    const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(q, p), _mm256_subs_epu8(p, q));
    const __m256i below128 = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix.irregularDistances.data())));
    const __m256i from128 = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix.irregularDistances.data() + 16)));
    const __m256i column =
        _mm256_or_si256(_mm256_shuffle_epi8(below128, distance),
                        _mm256_shuffle_epi8(from128, _mm256_xor_si256(distance, _mm256_set1_epi8(-128))));
    const __m256i bitOfRow = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1,
                                              2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(distance, 4), _mm256_set1_epi8(0x0F));
    const __m256i bit = _mm256_shuffle_epi8(bitOfRow, row);
    const __m256i member = _mm256_cmpeq_epi8(_mm256_and_si256(column, bit), bit);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(member));
}

// The whole row is built for AVX2, so the finder inlines and the plain loops widen with it.
[[gnu::target("avx2")]] void mixRowAvx2(const std::uint8_t* fitted, const std::uint8_t* snapshot,
                                        std::uint8_t* target, std::size_t count, int opacity,
                                        const OpacityMix& mix) {
    mixRowWith<mayBeIrregularAvx2>(fitted, snapshot, target, count, opacity, mix);
}

RowMixer fastestRowMixer() {
    return __builtin_cpu_supports("avx2") ? mixRowAvx2 : mixRowPortable;
}
#else
RowMixer fastestRowMixer() {
    return mixRowPortable;
}
#endif

} // namespace

std::uint8_t mixByte(int q, int p, int opacity) {
    requireOpacity(opacity);
    if (q < 0 || q > 255 || p < 0 || p > 255) throw std::invalid_argument("Bytes must lie between 0 and 255");
    const Extended b = multiplyByOpacity(divideByHundred(q - p), opacity);
    return static_cast<std::uint8_t>(roundToInteger(subtractFrom(q, b)));
}

std::span<const std::uint8_t, 256 * 256> mixTable(int opacity) {
    return opacityMix(opacity).bytes;
}

void mixPictures(const Bitmap& fitted, const Bitmap& snapshot, Bitmap& target, int opacity) {
    const OpacityMix& mix = opacityMix(opacity);
    for (const Bitmap* picture : {&fitted, &snapshot, static_cast<const Bitmap*>(&target)}) {
        if (picture->pixelFormat() != PixelFormat::pf24bit)
            throw std::invalid_argument("The mix needs pictures of 24 bits per pixel");
    }
    const RowMixer mixRow = fastestRowMixer();
    const int height = snapshot.height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(snapshot.width());
    for (int y = 0; y < height; ++y) {
        const std::span<const std::uint8_t> snapshotRow = snapshot.scanLine(y);
        const std::span<const std::uint8_t> fittedRow = fitted.scanLine(y);
        const std::span<std::uint8_t> targetRow = target.scanLine(y);
        if (fittedRow.size() < rowBytes || targetRow.size() < rowBytes)
            throw std::invalid_argument("The mix needs pictures at least as wide as the snapshot");
        mixRow(fittedRow.data(), snapshotRow.data(), targetRow.data(), rowBytes, opacity, mix);
    }
}

} // namespace velmora
