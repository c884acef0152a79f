#include "splash/opacity_mix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "splash/unsigned_128.h"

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

int bitLength(Unsigned128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 64 + static_cast<int>(std::bit_width(high))
                     : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x)));
}

// x / 2^shift rounded to nearest, ties to even, for 0 < shift < 128. stickyBelow says that
// the exact value had nonzero bits below x as well.
Unsigned128 roundedShiftRight(Unsigned128 x, int shift, bool stickyBelow) {
    const Unsigned128 kept = x >> shift;
    const Unsigned128 dropped = x - (kept << shift);
    const Unsigned128 half = Unsigned128{1} << (shift - 1);
    const bool roundUp = half < dropped || (dropped == half && (stickyBelow || (kept & 1U) != 0));
    return roundUp ? kept + 1 : kept;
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
Extended roundToExtended(bool negative, Unsigned128 x, int exponent, bool stickyBelow) {
    if (x == 0) return {};
    const int excess = bitLength(x) - 64;
    if (excess <= 0) return {negative, static_cast<std::uint64_t>(x << -excess), exponent + excess};
    const Unsigned128 rounded = roundedShiftRight(x, excess, stickyBelow);
    // Rounding up from 2^64 - 1 carries to 2^64, whose lowest bit is 0: halving it is exact.
    if ((rounded >> 64) != 0)
        return {negative, static_cast<std::uint64_t>(rounded >> 1), exponent + excess + 1};
    return {negative, static_cast<std::uint64_t>(rounded), exponent + excess};
}

// a = d / 100.
Extended divideByHundred(int d) {
    constexpr int fractionBits = 72;
    if (d == 0) return {};
    const Unsigned128 scaled = Unsigned128{static_cast<std::uint64_t>(std::abs(d))} << fractionBits;
    return roundToExtended(d < 0, scaled / 100, -fractionBits, scaled % 100 != 0);
}

// b = a * pos.
Extended multiplyByOpacity(const Extended& a, int opacity) {
    return roundToExtended(a.negative, Unsigned128{a.significand} * static_cast<std::uint64_t>(opacity),
                           a.exponent, false);
}

// c = q - b.
Extended subtractFrom(int q, const Extended& b) {
    const auto whole = Unsigned128{static_cast<std::uint64_t>(q)};
    if (b.significand == 0) return roundToExtended(false, whole, 0, false);
    const Unsigned128 aligned = whole << -b.exponent;
    const Unsigned128 part = b.significand;
    if (b.negative) return roundToExtended(false, aligned + part, b.exponent, false);
    if (part < aligned) return roundToExtended(false, aligned - part, b.exponent, false);
    return roundToExtended(true, part - aligned, b.exponent, false);
}

// n = c rounded to the nearest integer, ties to even. Every nonzero c here is below 2^8 in
// magnitude, so its exponent is negative.
int roundToInteger(const Extended& c) {
    // A 64-bit significand shifted down by more than 64 bits leaves less than one half.
    if (c.significand == 0 || c.exponent < -64) return 0;
    const auto magnitude =
        static_cast<int>(static_cast<std::uint64_t>(roundedShiftRight(c.significand, -c.exponent, false)));
    return c.negative ? -magnitude : magnitude;
}

// A picture row is mixed in blocks of this many bytes.
constexpr std::size_t kBlockBytes = 32;
using Block = std::array<std::uint8_t, kBlockBytes>;

// 100 v + 50 for the exact value v = q - (q - p) * pos / 100 = (q * (100 - pos) + p * pos) / 100:
// at most 25550. Every product is taken in 16 bits, so that compilers keep to 16-bit lanes.
std::uint16_t raisedHundredths(std::uint8_t q, std::uint8_t p, std::uint16_t opacity) {
    const auto keep = static_cast<std::uint16_t>(kMaxOpacity - opacity);
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(q * keep) +
                                      static_cast<std::uint16_t>(p * opacity) + 50);
}

// v rounded to the nearest integer, halves to even, from 100 v + 50. Dividing by 100 rounds
// halves up, to k; 100 v + 50 is a multiple of 100 exactly at a half, so taking 1 from it when k
// is odd brings such a half down to k - 1 and leaves every other quotient as it was.
std::uint8_t roundHalfToEven(std::uint16_t raised) {
    const auto up = static_cast<std::uint16_t>(raised / 100);
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(raised - (up & 1U)) / 100);
}

// Everything the mix needs for one opacity.
struct IrregularByte {
    std::uint8_t q = 0;
    std::uint8_t p = 0;
};

struct OpacityMix {
    // Every stored byte, indexed q * 256 + p.
    std::array<std::uint8_t, 256 * 256> bytes{};
    // The bytes (q, p), always halves, whose stored byte is not v rounded half to even: none at
    // most opacities, never more than a few hundred. Integer arithmetic alone gives every other
    // stored byte.
    std::vector<IrregularByte> irregularBytes;
    // The largest of the smaller bytes min(q, p) of the irregular bytes: they all lie where one
    // of the two bytes is dark.
    std::uint8_t largestIrregularSmallerByte = 0;
    // The distances |q - p| of the irregular bytes, a few dozen at most.
    std::vector<std::uint8_t> irregularDistances;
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
            mix.bytes[static_cast<std::size_t>(q * 256 + p)] =
                roundHalfToEven(raisedHundredths(static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(p),
                                                 static_cast<std::uint16_t>(opacity)));
    }
    for (int d = -255; d <= 255; ++d) {
        // 100 v = 100 q - d * pos, so d alone decides whether v is a half, and then d * pos / 100
        // is one too: twice it, d * pos / 50, is odd.
        const int scaled = d * opacity;
        if ((scaled - 50) % 100 != 0) continue;
        const Extended b = multiplyByOpacity(divideByHundred(d), opacity);
        const int twiceExact = scaled / 50;
        const Extended exact = roundToExtended(
            twiceExact < 0, Unsigned128{static_cast<std::uint64_t>(std::abs(twiceExact))}, -1, false);
        if (b == exact) continue;
        for (int p = std::max(0, -d); p <= std::min(255, 255 - d); ++p) {
            const int q = p + d;
            const auto n = static_cast<std::uint8_t>(roundToInteger(subtractFrom(q, b)));
            std::uint8_t& stored = mix.bytes[static_cast<std::size_t>(q * 256 + p)];
            if (n == stored) continue;
            stored = n;
            mix.irregularBytes.push_back({static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(p)});
            mix.largestIrregularSmallerByte =
                std::max(mix.largestIrregularSmallerByte, static_cast<std::uint8_t>(std::min(q, p)));
            const auto distance = static_cast<std::uint8_t>(std::abs(d));
            if (std::find(mix.irregularDistances.begin(), mix.irregularDistances.end(), distance) ==
                mix.irregularDistances.end())
                mix.irregularDistances.push_back(distance);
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

// Eight bytes as one word, the first in its low byte: the build is for little-endian machines
// only (see word_vectors.h).
std::uint64_t loadWord(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Where the fitted byte equals the snapshot's, d is 0, so a and b are 0 and c is q exactly: the
// stored byte is the fitted byte. Outside the logos, the great majority of the canvas, whole rows
// and blocks are such and are copied as they are.
//
// Every other byte is v rounded half to even, worked out in 16-bit integers, unless it is an
// irregular byte. The plain loops over fixed-size blocks have no branch inside, so GCC and Clang
// turn them into vector code at the plain x86-64 level (SSE2), the divisions by 100 becoming high
// multiplies. Loops of the same kind mark the bytes that may be irregular: the one irregular pair
// of most such opacities (the default 30 among them), or else bytes whose smaller byte is no
// larger than any irregular byte's and whose distance is an irregular byte's. Only the marked
// bytes, found eight flags at a time, then take their byte from the table, which holds the right
// byte for every pair, so marking a regular byte as well costs a look-up and nothing else.
//
// Two pictures never share pixels, so the target's row either is one of the sources' or overlaps
// neither: a copy onto itself is left out, and mixed bytes go through a local block.
void mixBlock(const std::uint8_t* fitted, const std::uint8_t* snapshot, std::uint8_t* target,
              std::uint16_t opacity, const OpacityMix& mix) {
    if (std::memcmp(fitted, snapshot, kBlockBytes) == 0) {
        if (target != fitted) std::memcpy(target, fitted, kBlockBytes);
        return;
    }
    Block mixed;
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        mixed[i] = roundHalfToEven(raisedHundredths(fitted[i], snapshot[i], opacity));
    if (!mix.irregularBytes.empty()) {
        Block marked;
        std::uint8_t anyMarked = 0;
        if (mix.irregularBytes.size() == 1) {
            const IrregularByte only = mix.irregularBytes.front();
            for (std::size_t i = 0; i < kBlockBytes; ++i) {
                marked[i] = static_cast<std::uint8_t>((fitted[i] == only.q) & (snapshot[i] == only.p));
                anyMarked |= marked[i];
            }
        } else {
            const std::uint8_t largestSmaller = mix.largestIrregularSmallerByte;
            for (std::size_t i = 0; i < kBlockBytes; ++i) {
                marked[i] = static_cast<std::uint8_t>(std::min(fitted[i], snapshot[i]) <= largestSmaller);
                anyMarked |= marked[i];
            }
            if (anyMarked != 0) {
                Block apart;
                for (std::size_t i = 0; i < kBlockBytes; ++i)
                    apart[i] = static_cast<std::uint8_t>(std::max(fitted[i], snapshot[i]) -
                                                         std::min(fitted[i], snapshot[i]));
                Block atIrregularDistance{};
                for (const std::uint8_t distance : mix.irregularDistances) {
                    for (std::size_t i = 0; i < kBlockBytes; ++i)
                        atIrregularDistance[i] |= static_cast<std::uint8_t>(apart[i] == distance);
                }
                for (std::size_t i = 0; i < kBlockBytes; ++i) marked[i] &= atIrregularDistance[i];
            }
        }
        if (anyMarked != 0) {
            for (std::size_t word = 0; word < kBlockBytes; word += 8) {
                // One set bit in each marked byte of the word, the lowest for its first byte.
                for (std::uint64_t flags = loadWord(marked.data() + word); flags != 0; flags &= flags - 1) {
                    const std::size_t i = word + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
                    mixed[i] = mix.bytes[(static_cast<std::size_t>(fitted[i]) << 8) | snapshot[i]];
                }
            }
        }
    }
    std::memcpy(target, mixed.data(), kBlockBytes);
}

void mixRowBytes(const std::uint8_t* fitted, const std::uint8_t* snapshot, std::uint8_t* target,
                 std::size_t count, int opacity, const OpacityMix& mix) {
    if (std::memcmp(fitted, snapshot, count) == 0) {
        if (target != fitted) std::memcpy(target, fitted, count);
        return;
    }
    const auto weight = static_cast<std::uint16_t>(opacity);
    std::size_t i = 0;
    for (; i + kBlockBytes <= count; i += kBlockBytes)
        mixBlock(fitted + i, snapshot + i, target + i, weight, mix);
    Block tail;
    mixByTable(fitted + i, snapshot + i, tail.data(), count - i, mix);
    std::memcpy(target + i, tail.data(), count - i);
}

} // namespace

void requireOpacity(int opacity) {
    if (opacity < kMinOpacity || opacity > kMaxOpacity)
        throw std::invalid_argument("Opacity must lie between 0 and 100");
}

std::uint8_t mixByte(int q, int p, int opacity) {
    requireOpacity(opacity);
    if (q < 0 || q > 255 || p < 0 || p > 255) throw std::invalid_argument("Bytes must lie between 0 and 255");
    const Extended b = multiplyByOpacity(divideByHundred(q - p), opacity);
    return static_cast<std::uint8_t>(roundToInteger(subtractFrom(q, b)));
}

std::span<const std::uint8_t, 256 * 256> mixTable(int opacity) { return opacityMix(opacity).bytes; }

void mixRow(std::span<const std::uint8_t> fitted, std::span<const std::uint8_t> snapshot,
            std::span<std::uint8_t> target, int opacity) {
    const OpacityMix& mix = opacityMix(opacity);
    if (fitted.size() < snapshot.size() || target.size() < snapshot.size())
        throw std::invalid_argument("The mix needs pictures at least as wide as the snapshot");
    mixRowBytes(fitted.data(), snapshot.data(), target.data(), snapshot.size(), opacity, mix);
}

void mixPictures(const Bitmap& fitted, const Bitmap& snapshot, Bitmap& target, int opacity) {
    const OpacityMix& mix = opacityMix(opacity);
    for (const Bitmap* picture : {&fitted, &snapshot, static_cast<const Bitmap*>(&target)}) {
        if (picture->pixelFormat() != PixelFormat::pf24bit)
            throw std::invalid_argument("The mix needs pictures of 24 bits per pixel");
    }
    const int height = snapshot.height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(snapshot.width());
    for (int y = 0; y < height; ++y) {
        const std::span<const std::uint8_t> snapshotRow = snapshot.scanLine(y);
        const std::span<const std::uint8_t> fittedRow = fitted.scanLine(y);
        const std::span<std::uint8_t> targetRow = target.scanLine(y);
        if (fittedRow.size() < rowBytes || targetRow.size() < rowBytes)
            throw std::invalid_argument("The mix needs pictures at least as wide as the snapshot");
        mixRowBytes(fittedRow.data(), snapshotRow.data(), targetRow.data(), rowBytes, opacity, mix);
    }
}

} // namespace velmora
