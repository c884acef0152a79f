// The reading every picture goes through, on the fixtures of tools/make_shown_pictures.py:
// WebP files decode as dwebp decodes them, each EXIF orientation stands the picture upright as
// our reference turn does, embedded profiles convert as Little CMS's own tificc converts
// (within 1), an sRGB or damaged profile changes nothing, a shrink target decodes a JPEG as
// djpeg -scale does, and the header tells the shown size and the decoding cost.

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/box_scaling.h"
#include "platform/graphics/exif_orientation.h"
#include "platform/graphics/picture_reading.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/graphics/shrink_on_load.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    return readFileUpTo(fixturePicture(name), kMaxBmpFileBytes);
}

Bitmap loaded(const std::string& name) {
    Picture picture;
    picture.loadFromFile(fixturePicture(name));
    return picture.bitmap();
}

// The largest difference of any channel of any pixel; the bitmaps must have one size.
int largestDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.colourAt(x, y);
            const Rgb q = b.colourAt(x, y);
            for (const int d : {p.red - q.red, p.green - q.green, p.blue - q.blue})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

void expectSamePicture(const Bitmap& decoded, const std::string& referenceName, int tolerance) {
    const Bitmap reference = readBmpFile(fixturePicture(referenceName));
    EXPECT_EQ(decoded.pixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(decoded.width(), reference.width()) << referenceName;
    ASSERT_EQ(decoded.height(), reference.height()) << referenceName;
    EXPECT_LE(largestDifference(decoded, reference), tolerance) << referenceName;
}

class WebpKind : public ::testing::TestWithParam<const char*> {};

TEST_P(WebpKind, DecodesAsDwebpWithAlphaOnBlack) {
    const std::string name = std::string("webp_") + GetParam();
    expectSamePicture(loaded(name + ".webp"), name + ".expected.bmp", 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebpKind,
                         ::testing::Values("lossy", "lossless", "alpha_lossy", "alpha_lossless", "animated"),
                         [](const auto& info) { return std::string(info.param); });

class Orientation1To8 : public ::testing::TestWithParam<int> {};

TEST_P(Orientation1To8, StandsEveryFormatUpright) {
    const std::string name = "upright_" + std::to_string(GetParam());
    expectSamePicture(loaded(name + ".png"), name + ".expected.bmp", 0);
    expectSamePicture(loaded(name + ".webp"), name + ".expected.bmp", 0);
    expectSamePicture(loaded(name + ".jpg"), name + "_jpeg.expected.bmp", 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, Orientation1To8, ::testing::Range(1, 9),
                         [](const auto& info) { return "Orientation" + std::to_string(info.param); });

struct ProfileCase {
    const char* file;
    const char* reference;
    int tolerance;
};

class ProfiledPicture : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfiledPicture, ComesOutInSrgbAsLittleCmsConvertsIt) {
    expectSamePicture(loaded(GetParam().file), GetParam().reference, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfiledPicture,
    ::testing::Values(ProfileCase{"profile_adobe_rgb.jpg", "profile_adobe_rgb.expected.bmp", 1},
                      ProfileCase{"profile_adobe_rgb.png", "profile_adobe_rgb_lossless.expected.bmp", 1},
                      ProfileCase{"profile_adobe_rgb.webp", "profile_adobe_rgb_lossless.expected.bmp", 1},
                      ProfileCase{"profile_display_p3.jpg", "profile_display_p3.expected.bmp", 1},
                      ProfileCase{"profile_display_p3.png", "profile_display_p3_lossless.expected.bmp", 1},
                      ProfileCase{"profile_display_p3.webp", "profile_display_p3_lossless.expected.bmp", 1},
                      ProfileCase{"profile_grey.jpg", "profile_grey.expected.bmp", 1},
                      ProfileCase{"profile_cmyk.jpg", "profile_cmyk.expected.bmp", 1},
                      // Exactly djpeg's pixels: an sRGB profile changes nothing, a damaged one is
                      // ignored as viewers ignore it.
                      ProfileCase{"profile_srgb.jpg", "colour420.djpeg.bmp", 0},
                      ProfileCase{"profile_damaged.jpg", "colour420.djpeg.bmp", 0}),
    [](const auto& info) {
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(ProfiledPicture, WideGamutProfilesReallyChangeTheColours) {
    EXPECT_GT(largestDifference(loaded("profile_adobe_rgb.jpg"), loaded("colour420.jpg")), 5);
    EXPECT_GT(largestDifference(loaded("profile_display_p3.jpg"), loaded("colour420.jpg")), 5);
}

struct ShrinkCase {
    ShrinkTarget target;
    int denominator;
};

class ShrunkJpeg : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrunkJpeg, DecodesAsDjpegScaledByTheLargestDenominatorThatLeavesAtLeastAHalving) {
    const DecodedPicture decoded = readJpeg(fixtureBytes("shrink_330x250.jpg"), GetParam().target);
    expectSamePicture(decoded.bitmap,
                      "shrink_330x250.djpeg_" + std::to_string(GetParam().denominator) + ".bmp", 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShrunkJpeg,
    // 330 x 250 decodes at 42 x 32 (1/8), 83 x 63 (1/4) and 165 x 125 (1/2).
    ::testing::Values(ShrinkCase{{BoxFit::Fill, 21, 16}, 8}, ShrinkCase{{BoxFit::Fill, 22, 16}, 4},
                      ShrinkCase{{BoxFit::Fill, 41, 31}, 4}, ShrinkCase{{BoxFit::Fill, 42, 32}, 2},
                      ShrinkCase{{BoxFit::Fit, 80, 60}, 2}, ShrinkCase{{BoxFit::Fit, 165, 10}, 8}),
    [](const auto& info) {
        const ShrinkTarget& target = info.param.target;
        return std::string(target.fit == BoxFit::Fill ? "Fill" : "Fit") + std::to_string(target.width) + "x" +
               std::to_string(target.height);
    });

TEST(ShrinkDenominator, KeepsTheWholePictureWhereNoShrinkHelps) {
    // Fits the box already; less than twice the box after a halving.
    EXPECT_EQ(shrinkDenominator(800, 600, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 1);
    EXPECT_EQ(shrinkDenominator(3198, 2398, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 1);
    EXPECT_EQ(shrinkDenominator(3199, 2399, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 2);
    EXPECT_EQ(shrinkDenominator(4000, 3000, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 2);
    EXPECT_EQ(shrinkDenominator(5120, 2880, Orientation::AsStored, {BoxFit::Fit, 800, 600}), 2);
    EXPECT_EQ(shrinkDenominator(6400, 4800, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 4);
    EXPECT_EQ(shrinkDenominator(12800, 9600, Orientation::AsStored, {BoxFit::Fill, 800, 600}), 8);
    // A portrait photo stored on its side is shrunk for its upright shape.
    EXPECT_EQ(shrinkDenominator(6400, 4800, Orientation::QuarterClockwise, {BoxFit::Fill, 800, 600}), 2);
}

TEST(ShrinkDenominator, NeverChangesTheSizeAFitGives) {
    for (int width = 3201; width < 3300; ++width)
        for (const int height : {1201, 1813, 2405, 4801}) {
            const int denominator =
                shrinkDenominator(width, height, Orientation::AsStored, {BoxFit::Fit, 800, 600});
            if (denominator == 1) continue;
            EXPECT_EQ(fittedSize(dividedSide(width, denominator), dividedSide(height, denominator), 800, 600),
                      fittedSize(width, height, 800, 600))
                << width << " x " << height;
        }
}

struct ExifCase {
    const char* description;
    std::vector<std::uint8_t> block;
    Orientation expected;
};

std::vector<std::uint8_t> littleEndianBlock(std::uint16_t type, std::uint32_t count, std::uint16_t value) {
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,
            1,
            0,
            0x12,
            0x01,
            static_cast<std::uint8_t>(type),
            0,
            static_cast<std::uint8_t>(count),
            0,
            0,
            0,
            static_cast<std::uint8_t>(value),
            0,
            0,
            0,
            0,
            0,
            0,
            0};
}

class ExifBlock : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifBlock, GivesItsOrientationOrAsStored) {
    EXPECT_EQ(readExifOrientation(GetParam().block), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifBlock,
    ::testing::Values(
        ExifCase{"plain little endian", littleEndianBlock(3, 1, 6), Orientation::QuarterClockwise},
        ExifCase{"value past eight", littleEndianBlock(3, 1, 9), Orientation::AsStored},
        ExifCase{"value zero", littleEndianBlock(3, 1, 0), Orientation::AsStored},
        ExifCase{"not a short", littleEndianBlock(4, 1, 6), Orientation::AsStored},
        ExifCase{"two values", littleEndianBlock(3, 2, 6), Orientation::AsStored},
        ExifCase{"cut in its entry",
                 [] {
                     std::vector<std::uint8_t> block = littleEndianBlock(3, 1, 6);
                     block.resize(16);
                     return block;
                 }(),
                 Orientation::AsStored},
        ExifCase{"directory past the end", {'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xF0}, Orientation::AsStored},
        ExifCase{"neither byte order", {'I', 'M', 42, 0, 8, 0, 0, 0}, Orientation::AsStored},
        ExifCase{"empty", {}, Orientation::AsStored}),
    [](const auto& info) {
        std::string name = info.param.description;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(PictureHeader, TellsTheShownSizeAndTheDecodingCost) {
    // A JPEG of 35 x 21 stored, turned a quarter: shown 21 x 35, the turn costing a second bitmap.
    const std::optional<PictureHeader> turned = readPictureFileHeader(fixturePicture("upright_6.jpg"));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size, (PictureSize{21, 35}));
    EXPECT_EQ(turned->workingBytes, Bitmap::rowSizeFor(35, PixelFormat::pf24bit) * 21);
    EXPECT_EQ(readPictureFileSize(fixturePicture("upright_8.png")), (PictureSize{7, 11}));
    EXPECT_EQ(readPictureFileSize(fixturePicture("upright_5.webp")), (PictureSize{7, 11}));
    EXPECT_EQ(readPictureFileSize(fixturePicture("upright_3.webp")), (PictureSize{11, 7}));
    // A baseline JPEG streams its rows; a progressive one keeps every coefficient.
    EXPECT_EQ(readPictureFileHeader(fixturePicture("colour420.jpg"))->workingBytes, 0u);
    EXPECT_GT(readPictureFileHeader(fixturePicture("progressive.jpg"))->workingBytes, 0u);
    EXPECT_GT(readPictureFileHeader(fixturePicture("webp_lossless.webp"))->workingBytes, 0u);
}

// The progressive fixture with its frame header claiming 16384 x 16384 pixels.
std::vector<std::uint8_t> hugeProgressiveHeader() {
    std::vector<std::uint8_t> file = fixtureBytes("progressive.jpg");
    const std::vector<std::uint8_t> startOfFrame{0xFF, 0xC2};
    const auto frame = std::search(file.begin(), file.end(), startOfFrame.begin(), startOfFrame.end());
    // Marker, length, precision, then height and width.
    for (const std::size_t at : {5u, 7u}) {
        frame[static_cast<std::ptrdiff_t>(at)] = 0x40;
        frame[static_cast<std::ptrdiff_t>(at) + 1] = 0x00;
    }
    return file;
}

TEST(DecodingBudget, RefusesAHugeProgressiveJpegFromItsHeaderSayingWhy) {
    try {
        static_cast<void>(readJpeg(hugeProgressiveHeader()));
        FAIL() << "decoded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::OverDecodingBudget);
        EXPECT_STREQ(
            error.what(),
            "Picture needs 768 MiB of memory to decode besides its pixels, more than the 512 MiB one "
            "picture may use");
    }
}

} // namespace
} // namespace velmora::testing
