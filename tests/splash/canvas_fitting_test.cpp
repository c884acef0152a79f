/*
 * Checks how a picture is placed on the 800 x 600 canvas: centred unscaled when it fits, otherwise
 * stretched, filled or fitted by the given rule. Each test starts from a canvas of one known
 * colour and compares single pixels with the source pattern, or whole canvases with each other.
 */
#include "splash/canvas_fitting.h"

#include "support/case_names.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

namespace velmora::splash {
namespace {

using velmora::testing::PrintTo;

using velmora::testing::patternBitmap;
using velmora::testing::solidBitmap;

// A pixel that still has this colour after the call was left undrawn.
constexpr Rgb kBlank{10, 20, 30};

// A picture size with the canvas position expected for its top-left pixel.
struct Centring {
    const char* description;
    int width;
    int height;
    int left;
    int top;
};

class CentreOnCanvasTest : public ::testing::TestWithParam<Centring> {};

TEST_P(CentreOnCanvasTest, HalvesTheFreeSpaceDroppingTheRemainder) {
    const Centring c = GetParam();
    const Bitmap picture = patternBitmap(c.width, c.height);
    Bitmap canvas = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
    // Centring is tested only for pictures that need no scaling.
    ASSERT_TRUE(fitsOnCanvas(picture));
    centreOnCanvas(canvas, picture);
    EXPECT_EQ(canvas.colourAt(c.left, c.top), picture.colourAt(0, 0));
    // With the top-left check, this opposite corner shows that the picture was neither scaled nor
    // cropped.
    EXPECT_EQ(canvas.colourAt(c.left + c.width - 1, c.top + c.height - 1),
              picture.colourAt(c.width - 1, c.height - 1));
    // A picture as wide as the canvas has no column to its left to look at.
    if (c.left > 0) {
        EXPECT_EQ(canvas.colourAt(c.left - 1, c.top), kBlank);
    }
    if (c.top > 0) {
        EXPECT_EQ(canvas.colourAt(c.left, c.top - 1), kBlank);
    }
}

// For 641x481 the free space is 159 by 119, and halving drops the remainder to give 79 and 59.
INSTANTIATE_TEST_SUITE_P(Sizes, CentreOnCanvasTest,
                         ::testing::Values(Centring{"640x480", 640, 480, 80, 60},
                                           Centring{"641x481", 641, 481, 79, 59},
                                           Centring{"800x600", 800, 600, 0, 0},
                                           Centring{"300x600", 300, 600, 250, 0}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST(FitsOnCanvasTest, AnySideLongerThanTheCanvasAsks) {
    EXPECT_TRUE(fitsOnCanvas(Bitmap(800, 600, PixelFormat::pf24bit)));
    // An empty bitmap has no side longer than the canvas, so it fits.
    EXPECT_TRUE(fitsOnCanvas(Bitmap()));
    for (const auto& [width, height] : {std::pair{801, 600}, {800, 601}, {1024, 300}, {300, 700}})
        EXPECT_FALSE(fitsOnCanvas(Bitmap(width, height, PixelFormat::pf24bit))) << width << " x " << height;
}

TEST(FitOntoCanvasTest, EachOversizeRuleCoversOrCentres) {
    const Bitmap wide = patternBitmap(1600, 600);
    Bitmap stretched = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
    fitOntoCanvas(stretched, wide, Oversize::Stretch);
    // Width halves and height stays, so column 799 shows source column 799 * 1600 / 800 = 1598.
    EXPECT_EQ(stretched.colourAt(799, 599), wide.colourAt(1598, 599));

    Bitmap filled = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
    fitOntoCanvas(filled, wide, Oversize::Fill);
    // The height already matches, so the scale stays 1 and the 800 surplus columns are cut
    // equally, 400 from each side.
    EXPECT_EQ(filled.colourAt(0, 0), wide.colourAt(400, 0));

    Bitmap fitted = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
    fitOntoCanvas(fitted, wide, Oversize::Fit);
    // Halved to 800 x 300, the picture covers rows 150 to 449 and leaves blank bands above and
    // below.
    EXPECT_EQ(fitted.colourAt(0, 149), kBlank);
    EXPECT_NE(fitted.colourAt(0, 150), kBlank);
    EXPECT_EQ(fitted.colourAt(0, 450), kBlank);
}

TEST(FitOntoCanvasTest, APictureThatFitsIsCentredWhateverTheRule) {
    const Bitmap picture = patternBitmap(640, 480);
    Bitmap centred = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
    centreOnCanvas(centred, picture);
    for (const Oversize oversize : {Oversize::Stretch, Oversize::Fill, Oversize::Fit}) {
        Bitmap canvas = solidBitmap(kCanvasWidth, kCanvasHeight, kBlank);
        fitOntoCanvas(canvas, picture, oversize);
        // Comparing whole canvases covers the untouched border too.
        EXPECT_EQ(canvas, centred);
    }
}

} // namespace
} // namespace velmora::splash
