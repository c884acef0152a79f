#include "splash/opacity_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "support/case_names.h"

namespace velmora {
namespace {

using velmora::testing::PrintTo;

// The hardware extended type: long double on x86 with GCC or Clang, where it is the x87 80-bit
// format. Elsewhere long double is a double or a quad and cannot serve as the reference.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define VELMORA_HAS_X87_EXTENDED 1
static_assert(std::numeric_limits<long double>::digits == 64);

// Whether the processor running the test really works in 64 bits of mantissa: valgrind, for one,
// emulates x87 arithmetic in double precision, which is no reference.
bool extendedPrecisionAtRunTime() {
    volatile long double one = 1.0L;
    volatile long double smallest = std::numeric_limits<long double>::epsilon();
    return one + smallest != one;
}

// Every step goes through memory, so none is fused with the next or kept in another precision.
std::uint8_t hardwareMix(int q, int p, int opacity) {
    volatile long double d = q - p;
    volatile long double a = d / 100.0L;
    volatile long double b = a * opacity;
    volatile long double c = q - b;
    return static_cast<std::uint8_t>(std::nearbyint(static_cast<long double>(c)));
}
#endif

struct WorkedByte {
    int q;
    int p;
    int opacity;
    int stored;
};

// The last three are halves where the extended steps land on either side of the exact value;
// double precision would give 127 for the first of them.
constexpr WorkedByte kWorkedBytes[] = {
    {200, 0, 30, 140}, {0, 200, 30, 60}, {17, 200, 30, 72}, {128, 0, 70, 38},  {255, 0, 70, 76},
    {2, 1, 50, 2},     {3, 2, 50, 2},    {0, 255, 50, 128}, {0, 241, 50, 121}, {1, 238, 50, 119},
};

TEST(MixByteTest, GivesTheWorkedBytes) {
    for (const WorkedByte& byte : kWorkedBytes) {
        SCOPED_TRACE("q " + std::to_string(byte.q) + ", p " + std::to_string(byte.p) + ", opacity " +
                     std::to_string(byte.opacity));
        EXPECT_EQ(mixByte(byte.q, byte.p, byte.opacity), byte.stored);
        EXPECT_EQ(mixTable(byte.opacity)[static_cast<std::size_t>(byte.q * 256 + byte.p)], byte.stored);
    }
}

TEST(MixByteTest, EqualsHardwareExtendedStepsForEveryByteAndOpacity) {
#ifdef VELMORA_HAS_X87_EXTENDED
    if (!extendedPrecisionAtRunTime())
        GTEST_SKIP() << "this processor (or its emulator, such as valgrind) computes long double in less "
                        "than 64 bits of mantissa, so there is no hardware reference";
    for (int opacity = kMinOpacity; opacity <= kMaxOpacity; ++opacity) {
        const auto table = mixTable(opacity);
        int mismatches = 0;
        std::string first;
        for (int q = 0; q < 256; ++q) {
            for (int p = 0; p < 256; ++p) {
                const int expected = hardwareMix(q, p, opacity);
                const int emulated = mixByte(q, p, opacity);
                const int tabled = table[static_cast<std::size_t>(q * 256 + p)];
                if (emulated == expected && tabled == expected) continue;
                if (mismatches++ == 0) {
                    first = "q " + std::to_string(q) + ", p " + std::to_string(p) + ": hardware " +
                            std::to_string(expected) + ", mixByte " + std::to_string(emulated) + ", table " +
                            std::to_string(tabled);
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "opacity " << opacity << ", first " << first;
    }
#else
    GTEST_SKIP() << "long double is not the x87 80-bit extended format with this compiler and "
                    "processor, so there is no hardware reference; the worked bytes still run";
#endif
}

TEST(MixByteTest, RejectsValuesOutsideTheirRanges) {
    EXPECT_THROW((void)mixByte(0, 0, -1), std::invalid_argument);
    EXPECT_THROW((void)mixByte(0, 0, 101), std::invalid_argument);
    EXPECT_THROW((void)mixByte(256, 0, 50), std::invalid_argument);
    EXPECT_THROW((void)mixByte(0, -1, 50), std::invalid_argument);
    EXPECT_THROW((void)mixTable(101), std::invalid_argument);
}

Bitmap noisePicture(int width, int height, std::mt19937& random) {
    Bitmap picture(width, height, PixelFormat::pf24bit);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& value : picture.pixelBytes()) value = static_cast<std::uint8_t>(byte(random));
    return picture;
}

// A copy of the picture with every byte of the rows in [top, bottom) and the byte columns in
// [left, right) replaced by noise, the way logos differ from the picture under them.
Bitmap withPatch(const Bitmap& picture, int top, int bottom, std::size_t left, std::size_t right,
                 std::mt19937& random) {
    Bitmap patched = picture;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = top; y < bottom; ++y) {
        const auto row = patched.scanLine(y);
        for (std::size_t i = left; i < right && i < row.size(); ++i)
            row[i] = static_cast<std::uint8_t>(byte(random));
    }
    return patched;
}

void fillPixelBytes(Bitmap& picture, std::uint8_t value) {
    for (std::uint8_t& byte : picture.pixelBytes()) byte = value;
}

class MixPicturesTest : public ::testing::Test {
protected:
    std::mt19937 random{20020};
};

TEST_F(MixPicturesTest, MixesEveryByteAsMixByteWhetherItsBlockDiffersOrNot) {
    // Widths give rows shorter than one 32-byte block, exactly three blocks, and blocks plus a tail.
    for (const int width : {1, 32, 37}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Bitmap fitted = noisePicture(width, 6, random);
        const Bitmap snapshot = withPatch(fitted, 1, 4, 20, 70, random);
        Bitmap target(width, 6, PixelFormat::pf24bit);
        mixPictures(fitted, snapshot, target, 30);
        for (int y = 0; y < 6; ++y) {
            for (std::size_t i = 0; i < target.scanLine(y).size(); ++i) {
                ASSERT_EQ(target.scanLine(y)[i], mixByte(fitted.scanLine(y)[i], snapshot.scanLine(y)[i], 30))
                    << "row " << y << ", byte " << i;
            }
        }
    }
}

TEST(MixPicturesAllBytesTest, GivesTheTableByteForEveryPairOfBytesAtEveryOpacity) {
    // 256 x 256 pixels: row q holds fitted bytes q and snapshot bytes 0, 1, ..., 255 three times,
    // so the blocks that differ meet every pair of bytes, the halves among them.
    Bitmap fitted(256, 256, PixelFormat::pf24bit);
    Bitmap snapshot(256, 256, PixelFormat::pf24bit);
    for (int q = 0; q < 256; ++q) {
        const auto fittedRow = fitted.scanLine(q);
        const auto snapshotRow = snapshot.scanLine(q);
        for (std::size_t i = 0; i < fittedRow.size(); ++i) {
            fittedRow[i] = static_cast<std::uint8_t>(q);
            snapshotRow[i] = static_cast<std::uint8_t>(i % 256);
        }
    }
    Bitmap target(256, 256, PixelFormat::pf24bit);
    for (int opacity = kMinOpacity; opacity <= kMaxOpacity; ++opacity) {
        mixPictures(fitted, snapshot, target, opacity);
        const auto table = mixTable(opacity);
        int mismatches = 0;
        for (int q = 0; q < 256; ++q) {
            const auto row = target.scanLine(q);
            for (std::size_t i = 0; i < row.size(); ++i)
                mismatches += row[i] == table[static_cast<std::size_t>(q) * 256 + i % 256] ? 0 : 1;
        }
        EXPECT_EQ(mismatches, 0) << "opacity " << opacity;
    }
}

// q - (q - p) * opacity / 100 computed exactly and rounded half to even: the stored byte for all
// but the few pairs where the extended steps land on the other side of a half.
int exactlyRounded(int q, int p, int opacity) {
    const int hundredths = q * (100 - opacity) + p * opacity;
    const int whole = hundredths / 100;
    const int rest = hundredths % 100;
    return whole + (rest > 50 || (rest == 50 && whole % 2 == 1) ? 1 : 0);
}

TEST_F(MixPicturesTest, GivesTheTableByteForNoiseWithEveryIrregularPairAtEveryOpacity) {
    // 40x20 of noise, a third of the rows the same in both pictures, and every pair of bytes whose
    // stored byte is not the exact value rounded half to even planted at a random place among the
    // rest: each must be found in its block of bytes of every other distance.
    const Bitmap fitted = noisePicture(40, 20, random);
    const Bitmap snapshot = noisePicture(40, 20, random);
    Bitmap target(40, 20, PixelFormat::pf24bit);
    std::vector<std::size_t> places(40 * 20 * 3);
    std::iota(places.begin(), places.end(), std::size_t{0});
    for (int opacity = kMinOpacity; opacity <= kMaxOpacity; ++opacity) {
        std::shuffle(places.begin(), places.end(), random);
        auto place = places.begin();
        const auto table = mixTable(opacity);
        Bitmap planted = fitted;
        Bitmap plantedSnapshot = snapshot;
        for (int y = 0; y < 20; y += 3)
            std::ranges::copy(fitted.scanLine(y), plantedSnapshot.scanLine(y).begin());
        for (int q = 0; q < 256; ++q) {
            for (int p = 0; p < 256; ++p) {
                if (table[static_cast<std::size_t>(q * 256 + p)] == exactlyRounded(q, p, opacity)) continue;
                planted.pixelBytes()[*place] = static_cast<std::uint8_t>(q);
                plantedSnapshot.pixelBytes()[*place++] = static_cast<std::uint8_t>(p);
            }
        }

        mixPictures(planted, plantedSnapshot, target, opacity);

        int mismatches = 0;
        for (int y = 0; y < 20; ++y) {
            for (std::size_t i = 0; i < target.scanLine(y).size(); ++i) {
                const std::size_t pair =
                    static_cast<std::size_t>(planted.scanLine(y)[i]) * 256 + plantedSnapshot.scanLine(y)[i];
                mismatches += target.scanLine(y)[i] == table[pair] ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0) << "opacity " << opacity;
    }
}

TEST_F(MixPicturesTest, OpacityZeroGivesTheFittedPictureAndHundredTheSnapshot) {
    const Bitmap fitted = noisePicture(45, 7, random);
    const Bitmap snapshot = noisePicture(45, 7, random);
    Bitmap target(45, 7, PixelFormat::pf24bit);
    mixPictures(fitted, snapshot, target, 0);
    EXPECT_EQ(target.pixelBytes().size(), fitted.pixelBytes().size());
    for (int y = 0; y < 7; ++y)
        EXPECT_TRUE(std::ranges::equal(target.scanLine(y), fitted.scanLine(y))) << "row " << y;
    mixPictures(fitted, snapshot, target, 100);
    for (int y = 0; y < 7; ++y)
        EXPECT_TRUE(std::ranges::equal(target.scanLine(y), snapshot.scanLine(y))) << "row " << y;
}

TEST_F(MixPicturesTest, LeavesRowPaddingUntouched) {
    // 5 pixels: 15 bytes of pixels and 1 byte of padding per row.
    const Bitmap fitted = noisePicture(5, 3, random);
    const Bitmap snapshot = noisePicture(5, 3, random);
    Bitmap target(5, 3, PixelFormat::pf24bit);
    fillPixelBytes(target, 0xAB);
    mixPictures(fitted, snapshot, target, 50);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(target.pixelBytes()[target.rowSize() * static_cast<std::size_t>(y) + 15], 0xAB);
}

TEST_F(MixPicturesTest, TargetMayBeEitherSource) {
    const Bitmap fitted = noisePicture(40, 4, random);
    const Bitmap snapshot = withPatch(fitted, 0, 2, 10, 90, random);
    Bitmap separate(40, 4, PixelFormat::pf24bit);
    mixPictures(fitted, snapshot, separate, 70);
    Bitmap fittedInPlace = fitted;
    mixPictures(fittedInPlace, snapshot, fittedInPlace, 70);
    EXPECT_EQ(fittedInPlace, separate);
    Bitmap snapshotInPlace = snapshot;
    mixPictures(fitted, snapshotInPlace, snapshotInPlace, 70);
    EXPECT_EQ(snapshotInPlace, separate);
}

struct ShortPicture {
    const char* name;
    int fittedRows;
    int targetRows;
};

class MixPicturesRowsTest : public MixPicturesTest, public ::testing::WithParamInterface<ShortPicture> {};

TEST_P(MixPicturesRowsTest, StopsAtFirstMissingRowWithRowsBeforeWritten) {
    const ShortPicture& shape = GetParam();
    const Bitmap snapshot = noisePicture(6, 4, random);
    const Bitmap fitted = noisePicture(6, shape.fittedRows, random);
    Bitmap target(6, shape.targetRows, PixelFormat::pf24bit);
    fillPixelBytes(target, 0xAB);
    try {
        mixPictures(fitted, snapshot, target, 100);
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::ScanLineOutOfRange);
        EXPECT_STREQ(error.what(), "Scan line index out of range");
    }
    const int written = std::min(shape.fittedRows, shape.targetRows);
    for (int y = 0; y < written; ++y)
        EXPECT_TRUE(std::ranges::equal(target.scanLine(y), snapshot.scanLine(y))) << "row " << y;
    for (int y = written; y < shape.targetRows; ++y) {
        for (const std::uint8_t byte : target.scanLine(y)) ASSERT_EQ(byte, 0xAB) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(ShortPictures, MixPicturesRowsTest,
                         ::testing::Values(ShortPicture{"FittedHasTwoRows", 2, 4},
                                           ShortPicture{"TargetHasTwoRows", 4, 2},
                                           ShortPicture{"FittedIsEmpty", 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixPicturesTest, EmptySnapshotLeavesTargetAsItIs) {
    Bitmap target = noisePicture(8, 8, random);
    const Bitmap before = target;
    mixPictures(noisePicture(8, 8, random), Bitmap(), target, 30);
    EXPECT_EQ(target, before);
}

TEST_F(MixPicturesTest, RefusesPicturesThatAreNotTwentyFourBitsBeforeWritingAnything) {
    const Bitmap fitted(8, 2, PixelFormat::pf15bit);
    const Bitmap snapshot = noisePicture(8, 2, random);
    Bitmap target(8, 2, PixelFormat::pf24bit);
    fillPixelBytes(target, 0xAB);
    const Bitmap before = target;
    EXPECT_THROW(mixPictures(fitted, snapshot, target, 30), std::invalid_argument);
    EXPECT_EQ(target, before);
}

TEST_F(MixPicturesTest, RefusesRowsNarrowerThanTheSnapshots) {
    const Bitmap snapshot = noisePicture(8, 2, random);
    const Bitmap fitted = noisePicture(7, 2, random);
    Bitmap target(8, 2, PixelFormat::pf24bit);
    EXPECT_THROW(mixPictures(fitted, snapshot, target, 30), std::invalid_argument);
}

} // namespace
} // namespace velmora
