#include "platform/graphics/box_scaling.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::setPixel;
using testing::solidBitmap;

using GreyRows = std::vector<std::vector<int>>;

enum class Fit { Fill, Fit };

Bitmap greyBitmap(const GreyRows& rows) {
    Bitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), PixelFormat::pf24bit);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto grey =
                static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            setPixel(bitmap, x, y, {grey, grey, grey});
        }
    return bitmap;
}

GreyRows greyRowsOf(const Bitmap& bitmap) {
    GreyRows rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgb colour = bitmap.colourAt(x, y);
            EXPECT_TRUE(colour.red == colour.green && colour.green == colour.blue) << x << "," << y;
            rows.back().push_back(colour.red);
        }
    }
    return rows;
}

Bitmap scaled(Fit fit, const Bitmap& source, int width, int height) {
    return fit == Fit::Fill ? scaleToFill(source, width, height) : scaleToFit(source, width, height);
}

// Each expected pixel worked out by hand: the covered source pixels, each weighted by the part
// of it inside the target pixel, averaged and rounded half up.
struct HandCase {
    const char* name;
    Fit fit;
    GreyRows source;
    int width;
    int height;
    GreyRows expected;
};

class BoxScalingByHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(BoxScalingByHand, AveragesWhatEachTargetPixelCovers) {
    const HandCase& c = GetParam();
    EXPECT_EQ(greyRowsOf(scaled(c.fit, greyBitmap(c.source), c.width, c.height)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxScalingByHand,
    ::testing::Values(
        // Each target pixel is a 2x2 block: (10+20+50+60)/4, (30+40+70+80)/4.
        HandCase{"FourByTwoToTwoByOne", Fit::Fit, {{10, 20, 30, 40}, {50, 60, 70, 80}}, 2, 1, {{35, 55}}},
        HandCase{"FourByTwoFilledExactly", Fit::Fill, {{10, 20, 30, 40}, {50, 60, 70, 80}}, 2, 1, {{35, 55}}},
        // Three into two: each target pixel covers one and a half: (2*0+30)/3, (30+2*90)/3.
        HandCase{"ThreeIntoTwoWeighsTheSharedPixelHalf", Fit::Fit, {{0, 30, 90}}, 2, 1, {{10, 70}}},
        // (2*1+0)/3 = 0.67 rounds up, (0+0)/3 stays 0; (1+2)/2 = 1.5 rounds half up.
        HandCase{"RoundsToNearest", Fit::Fit, {{1, 0, 0}}, 2, 1, {{1, 0}}},
        HandCase{"RoundsHalfUp", Fit::Fit, {{1, 2}}, 1, 1, {{2}}},
        // 1.5 x 1.5 source pixels a target pixel: corner weights 4, 2, 2, 1 over 9.
        HandCase{"FractionalCoverageOnBothAxes",
                 Fit::Fit,
                 {{0, 9, 18}, {27, 36, 45}, {54, 63, 72}},
                 2,
                 2,
                 {{12, 24}, {48, 60}}},
        // Height kept, 3 columns too many: 1.5 cut from each side, so [1.5, 2.5) and [2.5, 3.5).
        HandCase{"FillCropsAnOddOverflowByHalvesAcross", Fit::Fill, {{0, 10, 20, 30, 40}}, 2, 1, {{15, 25}}},
        HandCase{"FillCropsAnOddOverflowByHalvesDown",
                 Fit::Fill,
                 {{0}, {10}, {20}, {30}, {40}},
                 1,
                 2,
                 {{15}, {25}}},
        // Halved to 3 x 1, one scaled column too many: one source column off each side.
        HandCase{"FillScalesDownThenCrops",
                 Fit::Fill,
                 {{0, 10, 20, 30, 40, 50}, {60, 70, 80, 90, 100, 110}},
                 2,
                 1,
                 {{45, 65}}},
        // 2 x 6 into 2 x 2: the height limits, width 2/3 rounds to 1; three rows a pixel.
        HandCase{"FitByHeight",
                 Fit::Fit,
                 {{0, 6}, {10, 16}, {20, 26}, {30, 36}, {40, 46}, {50, 56}},
                 2,
                 2,
                 {{13}, {43}}},
        HandCase{"FillEnlargesASmallPicture", Fit::Fill, {{77}}, 3, 2, {{77, 77, 77}, {77, 77, 77}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    Fit fit;
    int sourceWidth;
    int sourceHeight;
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
};

class BoxScalingSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BoxScalingSize, KeepsProportionsAndEveryColour) {
    // A picture in one colour must stay that colour everywhere: every target pixel's weights
    // add up to its whole area, also where the coverage is fractional.
    const SizeCase& c = GetParam();
    constexpr Rgb kColour{13, 200, 77};
    const Bitmap result =
        scaled(c.fit, solidBitmap(c.sourceWidth, c.sourceHeight, kColour), c.width, c.height);
    ASSERT_EQ(result.width(), c.expectedWidth);
    ASSERT_EQ(result.height(), c.expectedHeight);
    EXPECT_EQ(result.pixelFormat(), PixelFormat::pf24bit);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) ASSERT_EQ(result.colourAt(x, y), kColour) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BoxScalingSize,
    ::testing::Values(SizeCase{"FullHdFills", Fit::Fill, 1920, 1080, 800, 600, 800, 600},
                      SizeCase{"FullHdFitsByWidth", Fit::Fit, 1920, 1080, 800, 600, 800, 450},
                      SizeCase{"PortraitFitsByHeight", Fit::Fit, 1080, 1920, 800, 600, 338, 600},
                      SizeCase{"PortraitFills", Fit::Fill, 1080, 1920, 800, 600, 800, 600},
                      // 1000 * 600 / 999 = 600.6 rounds to 601.
                      SizeCase{"NearlySquareRoundsToNearest", Fit::Fit, 1000, 999, 800, 600, 601, 600},
                      SizeCase{"OneRowTooManyFills", Fit::Fill, 800, 601, 800, 600, 800, 600},
                      SizeCase{"ThinStripKeepsOnePixel", Fit::Fit, 5000, 2, 800, 600, 800, 1},
                      SizeCase{"PrimeSizesFill", Fit::Fill, 1013, 757, 800, 600, 800, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxScaling, KeepsChannelsApart) {
    // 2x1, two colours averaged channel by channel: (255+0)/2 rounds up, (10+20)/2 is exact.
    Bitmap source(2, 1, PixelFormat::pf24bit);
    setPixel(source, 0, 0, {255, 0, 10});
    setPixel(source, 1, 0, {0, 255, 20});
    EXPECT_EQ(scaleToFit(source, 1, 1).colourAt(0, 0), (Rgb{128, 128, 15}));
}

TEST(BoxScaling, RefusesWhatItCannotScale) {
    Bitmap fifteenBit(4, 4, PixelFormat::pf15bit);
    EXPECT_THROW((void)scaleToFill(fifteenBit, 2, 2), std::invalid_argument);
    EXPECT_THROW((void)scaleToFit(Bitmap(0, 3, PixelFormat::pf24bit), 2, 2), std::invalid_argument);
    EXPECT_THROW((void)scaleToFit(solidBitmap(4, 4, {}), 0, 2), std::invalid_argument);
}

} // namespace
} // namespace velmora
