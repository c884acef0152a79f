#include "splash/splash_steps.h"

#include "splash/canvas_fitting.h"
#include "splash/opacity_mix.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace velmora::splash {
namespace {

using velmora::testing::PrintTo;

using velmora::testing::setPixel;
using velmora::testing::solidBitmap;

// A photograph stands in as noise, so that nearly every logo pixel differs from the picture.
Bitmap noise(int width, int height, unsigned seed) {
    Bitmap picture(width, height, PixelFormat::pf24bit);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y)
        for (std::uint8_t& value : picture.scanLine(y)) value = static_cast<std::uint8_t>(byte(random));
    return picture;
}

// A logo of noise on a plain background, which its bottom-left pixel gives.
Bitmap logo(int width, int height, Rgb background, unsigned seed) {
    Bitmap picture = noise(width, height, seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % 3 == 0 || x == 0 || y == height - 1) setPixel(picture, x, y, background);
    picture.setTransparent(true);
    return picture;
}

StockPictures testStock() {
    StockPictures stock;
    stock.blankCanvas = solidBitmap(kCanvasWidth, kCanvasHeight, {10, 20, 30});
    stock.simulatorLogo = logo(61, 36, {255, 255, 255}, 1);
    stock.publisherLogo = logo(45, 8, {0, 255, 255}, 2);
    stock.copyrightNote = logo(34, 22, {0, 255, 0}, 3);
    return stock;
}

// The wizard's own order: the canvas redrawn from the fitted picture with both logos, copied as
// the snapshot, then the fitted picture mixed with the snapshot into the canvas, then the stamp.
Bitmap stepByStep(const Bitmap& fitted, const StockPictures& stock, const Finish& finish) {
    Bitmap canvas = fitted;
    drawLogos(canvas, stock.simulatorLogo, stock.publisherLogo, finish.positions);
    const Bitmap snapshot = canvas;
    mixPictures(fitted, snapshot, canvas, finish.opacity);
    if (finish.stamp) stampCopyrightNote(canvas, stock.copyrightNote);
    return canvas;
}

struct FinishCase {
    const char* description;
    Finish finish;
};

class FinishSplashScreenTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishSplashScreenTest, GivesTheBytesOfTheWizardsSteps) {
    const StockPictures stock = testStock();
    const Bitmap fitted = noise(kCanvasWidth, kCanvasHeight, 7);
    Bitmap canvas = fitted;
    finishSplashScreen(canvas, stock, GetParam().finish);
    EXPECT_EQ(canvas, stepByStep(fitted, stock, GetParam().finish));
}

// Logos apart, overlapping in their rows, touching, clipped at either edge or wholly off the
// canvas; opacities at both ends, the default and one with many irregular bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishSplashScreenTest,
    ::testing::Values(FinishCase{"defaults", {{92, 141, 590}, 30, true}},
                      FinishCase{"without stamp", {{92, 141, 590}, 30, false}},
                      FinishCase{"overlapping rows", {{10, 300, 290}, 50, true}},
                      FinishCase{"same rows", {{1, 136, 136}, 75, true}},
                      FinishCase{"touching rows", {{189, 300, 308}, 70, false}},
                      FinishCase{"clipped at the top", {{5, 20, 3}, 30, true}},
                      FinishCase{"clipped at the bottom and right", {{780, 610, 604}, 30, true}},
                      FinishCase{"off the canvas", {{900, 800, -10}, 30, true}},
                      FinishCase{"opacity 0", {{92, 141, 590}, 0, true}},
                      FinishCase{"opacity 100", {{92, 141, 590}, 100, true}}),
    [](const auto& info) { return velmora::testing::caseNameFor(info.param.description); });

TEST(FinishSplashScreenRefusalTest, RefusesAnOpacityOutsideItsRangeAndA15BitCanvas) {
    const StockPictures stock = testStock();
    Bitmap canvas = stock.blankCanvas;
    EXPECT_THROW(finishSplashScreen(canvas, stock, {{92, 141, 590}, 101, true}), std::invalid_argument);
    EXPECT_EQ(canvas, stock.blankCanvas);
    canvas.setPixelFormat(PixelFormat::pf15bit);
    EXPECT_THROW(finishSplashScreen(canvas, stock, {{92, 141, 590}, 30, true}), std::invalid_argument);
}

TEST(StampCopyrightNoteTest, LandsInTheBottomLeftCornerOfThe600RowCanvas) {
    const StockPictures stock = testStock();
    Bitmap canvas = solidBitmap(kCanvasWidth, 700, {1, 2, 3});
    stampCopyrightNote(canvas, stock.copyrightNote);
    const int top = 600 - stock.copyrightNote.height();
    EXPECT_EQ(canvas.colourAt(1, top + 1), stock.copyrightNote.colourAt(1, 1));
    EXPECT_EQ(canvas.colourAt(0, top), Rgb({1, 2, 3})); // background left out
    EXPECT_EQ(canvas.colourAt(1, 600), Rgb({1, 2, 3}));
}

TEST(ReduceTo15BitsTest, KeepsEachChannelsTopFiveBitsOnce) {
    Bitmap canvas = solidBitmap(3, 2, {255, 128, 7});
    EXPECT_TRUE(reduceTo15Bits(canvas));
    EXPECT_EQ(canvas.pixelFormat(), PixelFormat::pf15bit);
    EXPECT_EQ(canvas.scanLine(0)[0], 0x00);
    EXPECT_EQ(canvas.scanLine(0)[1], 0x7E);
    EXPECT_FALSE(reduceTo15Bits(canvas));
}

} // namespace
} // namespace velmora::splash
