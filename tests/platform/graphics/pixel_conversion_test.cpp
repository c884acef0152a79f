#include "platform/graphics/bitmap.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::patternBitmap;
using testing::setPixel;

Rgb pixel24(const Bitmap& bitmap, int x, int y) {
    const auto row = bitmap.scanLine(y);
    const auto at = static_cast<std::size_t>(x) * 3;
    return {row[at + 2], row[at + 1], row[at]};
}

std::uint16_t pixel15(const Bitmap& bitmap, int x, int y) {
    const auto row = bitmap.scanLine(y);
    const auto at = static_cast<std::size_t>(x) * 2;
    return static_cast<std::uint16_t>(row[at] | (row[at + 1] << 8));
}

std::uint16_t plainReduction(const Rgb& colour) {
    return static_cast<std::uint16_t>(((colour.red >> 3) << 10) | ((colour.green >> 3) << 5) |
                                      (colour.blue >> 3));
}

Palette sixteenColours() {
    Palette palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 16 + 1), static_cast<std::uint8_t>(200 - i * 9),
                           static_cast<std::uint8_t>(i * 3 + 100), 0});
    return palette;
}

// Index of pixel (x, y) in a paletted test picture: every index the format holds, up to the
// palette's 16, shows up.
unsigned indexAt(int x, int y, PixelFormat format) {
    const unsigned indices = std::min(1U << bitsPerPixel(format), 16U);
    return static_cast<unsigned>(x * 3 + y) % indices;
}

void setIndex(Bitmap& bitmap, int x, int y, unsigned index) {
    auto row = bitmap.scanLine(y);
    const auto column = static_cast<std::size_t>(x);
    switch (bitmap.pixelFormat()) {
    case PixelFormat::pf1bit: row[column / 8] |= static_cast<std::uint8_t>(index << (7 - column % 8)); break;
    case PixelFormat::pf4bit:
        row[column / 2] |= static_cast<std::uint8_t>(index << (column % 2 == 0 ? 4 : 0));
        break;
    default: row[column] = static_cast<std::uint8_t>(index); break;
    }
}

class PalettedConversion : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(PalettedConversion, GivesEveryPixelItsTableColour) {
    // 13x3, palette of 16 (the 1-bit picture uses its first two), indices cycling through all.
    const PixelFormat format = GetParam();
    Bitmap bitmap(13, 3, format);
    const Palette palette = sixteenColours();
    bitmap.setPalette(palette);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x) setIndex(bitmap, x, y, indexAt(x, y, format));

    ASSERT_TRUE(bitmap.setPixelFormat(PixelFormat::pf24bit));

    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 13; ++x) {
            const PaletteEntry& entry = palette[indexAt(x, y, format)];
            EXPECT_EQ(pixel24(bitmap, x, y), (Rgb{entry.red, entry.green, entry.blue})) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPalettedFormat, PalettedConversion,
                         ::testing::Values(PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit),
                         [](const auto& info) { return testing::pixelFormatName(info.param); });

TEST(PixelConversion, PalettedPictureReducedDirectlyMatchesTheWayThroughTwentyFourBits) {
    // 13x2, 8 bpp, palette of 16: four-pixel steps and a last single pixel in every row.
    Bitmap bitmap(13, 2, PixelFormat::pf8bit);
    bitmap.setPalette(sixteenColours());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 13; ++x) setIndex(bitmap, x, y, indexAt(x, y, PixelFormat::pf8bit));
    Bitmap throughTwentyFour = bitmap;

    bitmap.setPixelFormat(PixelFormat::pf15bit);
    throughTwentyFour.setPixelFormat(PixelFormat::pf24bit);
    throughTwentyFour.setPixelFormat(PixelFormat::pf15bit);

    EXPECT_EQ(bitmap, throughTwentyFour);
}

TEST(PixelConversion, IndexPastThePaletteBecomesBlack) {
    // 2x1, 8 bpp, palette of 1, second index out of range.
    Bitmap bitmap(2, 1, PixelFormat::pf8bit);
    bitmap.setPalette({{10, 20, 30, 0}});
    bitmap.scanLine(0)[1] = 5;

    bitmap.setPixelFormat(PixelFormat::pf24bit);

    EXPECT_EQ(pixel24(bitmap, 0, 0), (Rgb{30, 20, 10}));
    EXPECT_EQ(pixel24(bitmap, 1, 0), (Rgb{0, 0, 0}));
}

TEST(PixelConversion, ConvertingToTheFormatItHasChangesNothingAndReportsIt) {
    for (const PixelFormat format : {PixelFormat::pf24bit, PixelFormat::pf15bit}) {
        Bitmap bitmap = patternBitmap(5, 4);
        bitmap.setPixelFormat(format);
        const Bitmap before = bitmap;

        EXPECT_FALSE(bitmap.setPixelFormat(format));
        EXPECT_EQ(bitmap, before);
    }
}

TEST(PixelConversion, ReducesEachChannelToItsTopFiveBits) {
    // 1x1: red 255, green 128, blue 7 is red 31, green 16, blue 0.
    Bitmap bitmap = testing::solidBitmap(1, 1, {255, 128, 7});

    EXPECT_TRUE(bitmap.setPixelFormat(PixelFormat::pf15bit));

    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::pf15bit);
    EXPECT_EQ(bitmap.scanLine(0)[0], 0x00);
    EXPECT_EQ(bitmap.scanLine(0)[1], 0x7E);
}

class ReductionWidth : public ::testing::TestWithParam<int> {};

// Widths around the reduction's sixteen-pixel steps, so a step or the pixels after the last one
// going wrong shows.
TEST_P(ReductionWidth, ReducesEveryPixelOfEveryRow) {
    const int width = GetParam();
    Bitmap bitmap = patternBitmap(width, 3);
    setPixel(bitmap, width - 1, 2, {255, 255, 255});
    setPixel(bitmap, 0, 0, {7, 248, 8});
    const Bitmap original = bitmap;

    bitmap.setPixelFormat(PixelFormat::pf15bit);

    EXPECT_EQ(bitmap.rowSize(), Bitmap::rowSizeFor(width, PixelFormat::pf15bit));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(pixel15(bitmap, x, y), plainReduction(pixel24(original, x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AroundTheSteps, ReductionWidth,
                         ::testing::Values(1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 20, 31, 32, 33, 801),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

TEST(PixelConversion, ReducesEveryValueOfEveryChannel) {
    // 256x3: row c holds every value 0..255 in channel c, the other two channels varying apart.
    Bitmap bitmap(256, 3, PixelFormat::pf24bit);
    for (int x = 0; x < 256; ++x) {
        const auto value = static_cast<std::uint8_t>(x);
        const auto rising = static_cast<std::uint8_t>(x * 7 + 3);
        const auto falling = static_cast<std::uint8_t>(255 - x * 3);
        setPixel(bitmap, x, 0, {value, rising, falling});
        setPixel(bitmap, x, 1, {falling, value, rising});
        setPixel(bitmap, x, 2, {rising, falling, value});
    }
    const Bitmap original = bitmap;

    bitmap.setPixelFormat(PixelFormat::pf15bit);

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(pixel15(bitmap, x, y), plainReduction(pixel24(original, x, y))) << x << "," << y;
}

TEST(PixelConversion, FifteenBitPixelsSurviveTheWayThroughTwentyFourBits) {
    // 32x32, every 5-bit value in every channel.
    Bitmap bitmap(32, 32, PixelFormat::pf15bit);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto value = static_cast<std::uint16_t>((x << 10) | (y << 5) | ((x + y) % 32));
            bitmap.scanLine(y)[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(value);
            bitmap.scanLine(y)[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    const Bitmap original = bitmap;

    bitmap.setPixelFormat(PixelFormat::pf24bit);
    EXPECT_EQ(pixel24(bitmap, 31, 31), (Rgb{255, 255, 247}));
    bitmap.setPixelFormat(PixelFormat::pf15bit);

    EXPECT_EQ(bitmap, original);
}

struct MaskedCase {
    const char* name;
    PixelFormat format;
    BitMasks masks;
    std::vector<std::uint8_t> pixelBytes; // one pixel, little-endian
    Rgb expected;
};

class MaskedConversion : public ::testing::TestWithParam<MaskedCase> {};

TEST_P(MaskedConversion, TakesTheColourByTheMasks) {
    const MaskedCase& test = GetParam();
    Bitmap bitmap(1, 1, test.format);
    bitmap.setMasks(test.masks);
    std::copy(test.pixelBytes.begin(), test.pixelBytes.end(), bitmap.scanLine(0).begin());

    bitmap.setPixelFormat(PixelFormat::pf24bit);

    EXPECT_EQ(pixel24(bitmap, 0, 0), test.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SixteenAndThirtyTwoBits, MaskedConversion,
    ::testing::Values(MaskedCase{"White565", PixelFormat::pf16bit, kMasks565, {0xFF, 0xFF}, {255, 255, 255}},
                      MaskedCase{"GreenOnly565", PixelFormat::pf16bit, kMasks565, {0xE0, 0x07}, {0, 255, 0}},
                      MaskedCase{"Red555", PixelFormat::pf16bit, kMasks555, {0x00, 0x7C}, {255, 0, 0}},
                      MaskedCase{
                          "Bgr888", PixelFormat::pf32bit, kMasks888, {0x07, 0x80, 0xFF, 0x00}, {255, 128, 7}},
                      MaskedCase{"TenBitChannels",
                                 PixelFormat::pf32bit,
                                 {0x3FF00000, 0x000FFC00, 0x000003FF},
                                 {0xFF, 0x03, 0xF0, 0x3F},
                                 {255, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelConversion, EmptyBitmapStaysEmptyWithTheNewFormat) {
    Bitmap bitmap;

    EXPECT_TRUE(bitmap.setPixelFormat(PixelFormat::pf15bit));

    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::pf15bit);
    EXPECT_TRUE(bitmap.pixelBytes().empty());
}

TEST(PixelConversion, KeepsPaletteTransparencyAndHeaderForm) {
    Bitmap bitmap(4, 2, PixelFormat::pf8bit);
    bitmap.setPalette(sixteenColours());
    bitmap.setTransparent(true);
    bitmap.setHeaderForm(HeaderForm::Core);

    bitmap.setPixelFormat(PixelFormat::pf24bit);
    bitmap.setPixelFormat(PixelFormat::pf15bit);

    EXPECT_EQ(bitmap.palette(), sixteenColours());
    EXPECT_TRUE(bitmap.transparent());
    EXPECT_EQ(bitmap.headerForm(), HeaderForm::Core);
    EXPECT_EQ(bitmap.width(), 4);
    EXPECT_EQ(bitmap.height(), 2);
}

TEST(PixelConversion, ConvertingACopyLeavesTheOriginalAlone) {
    const Bitmap original = patternBitmap(6, 5);
    Bitmap copy = original;

    setPixel(copy, 0, 0, {1, 2, 3});
    copy.setPixelFormat(PixelFormat::pf15bit);

    EXPECT_EQ(original, patternBitmap(6, 5));
    EXPECT_EQ(original.pixelFormat(), PixelFormat::pf24bit);
}

} // namespace
} // namespace velmora
