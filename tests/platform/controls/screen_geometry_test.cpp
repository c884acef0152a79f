#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/screen_scale.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace velmora {

void PrintTo(const PixelPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

namespace testing {
namespace {

struct PlacementCase {
    int clientWidth;
    int clientHeight;
    int pictureWidth;
    int pictureHeight;
    PixelPoint origin;
};

TEST(CanvasOriginTest, CentresByHalvingTowardZero) {
    const PlacementCase cases[] = {
        {1016, 709, 800, 600, {108, 54}},
        {801, 601, 800, 600, {0, 0}},  // odd difference: the extra column and row on the right and bottom
        {795, 600, 800, 600, {-2, 0}}, // 5 columns too narrow: 2 lost on the left, 3 on the right
        {1016, 709, 0, 0, {508, 354}}, // an empty slot
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(canvasOrigin(c.clientWidth, c.clientHeight, c.pictureWidth, c.pictureHeight), c.origin)
            << c.clientWidth << " x " << c.clientHeight << " with " << c.pictureWidth << " x "
            << c.pictureHeight;
}

TEST(CentredOverTest, CentresOverTheMainWindowAndKeepsOnTheDesktop) {
    EXPECT_EQ(centredOver({0, 0, 1032, 776}, 379, 236), (PixelPoint{326, 270}));
    EXPECT_EQ(centredOver({100, 50, 600, 401}, 206, 125), (PixelPoint{297, 188}));
    EXPECT_EQ(centredOver({-8, -8, 300, 200}, 379, 236), (PixelPoint{0, 0}));
}

// Each picture pixel takes the factor's width on the screen, and the picture is centred in
// screen pixels: at 200 % the 800 x 600 canvas is 1600 x 1200 in the middle of the client area.
TEST(ShownCentredTest, ScalesThePictureAndCentresItOnTheScreen) {
    Image image;
    image.picture().assignBitmap(solidBitmap(800, 600, {1, 2, 3}));
    const struct {
        int dpi;
        int clientWidth;
        int clientHeight;
        Rect shown;
    } cases[] = {
        {96, 1016, 709, {108, 54, 908, 654}},
        {192, 2032, 1418, {216, 109, 1816, 1309}},
        {144, 1920, 1080, {360, 90, 1560, 990}},
        {120, 1000, 700, {0, -25, 1000, 725}},
    };
    for (const auto& c : cases) {
        const Rect shown = image.shownCentred(c.clientWidth, c.clientHeight, ScreenScale(c.dpi));
        EXPECT_EQ(shown.left, c.shown.left) << c.dpi;
        EXPECT_EQ(shown.top, c.shown.top) << c.dpi;
        EXPECT_EQ(shown.right, c.shown.right) << c.dpi;
        EXPECT_EQ(shown.bottom, c.shown.bottom) << c.dpi;
    }
}

TEST(ScreenScaleTest, RoundsHalfAwayFromZeroAsMulDivDoes) {
    const struct {
        int dpi;
        int layout;
        int screen;
    } cases[] = {
        {96, 11, 11},  {96, -11, -11}, {120, 11, 14}, {120, -11, -14}, {144, 11, 17}, {144, -11, -17},
        {192, 11, 22}, {120, 2, 3},    {120, -2, -3}, {168, 3, 5},     {120, 0, 0},   {144, 800, 1200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenScale(c.dpi).toScreen(c.layout), c.screen) << c.dpi << " dpi, " << c.layout;
    EXPECT_EQ(ScreenScale(120).toLayout(14), 11);
    EXPECT_EQ(ScreenScale(144).toLayout(1200), 800);
    EXPECT_EQ(ScreenScale::fromFactor(1.25), ScreenScale(120));
    EXPECT_EQ(ScreenScale::fromFactor(1.5), ScreenScale(144));
    EXPECT_EQ(ScreenScale(0), ScreenScale());
}

// Scaling edges keeps neighbours together: two controls that meet at 100 % meet at every
// factor, and a gap never closes into an overlap, where scaling each size on its own would.
TEST(ScreenScaleTest, NeighboursStillMeetAndNeverOverlap) {
    for (const int dpi : {96, 108, 120, 132, 144, 168, 192, 240}) {
        const ScreenScale scale(dpi);
        for (int left = 0; left < 40; ++left)
            for (int width = 1; width < 30; ++width)
                for (int gap = 0; gap < 3; ++gap) {
                    const Rect first = scale.toScreen(Rect{left, 0, left + width, 10});
                    const Rect second =
                        scale.toScreen(Rect{left + width + gap, 0, left + width + gap + 7, 10});
                    if (gap == 0)
                        ASSERT_EQ(first.right, second.left) << dpi << " dpi at " << left << " + " << width;
                    else
                        ASSERT_LT(first.right, second.left) << dpi << " dpi at " << left << " + " << width;
                    // No edge strays by more than half a pixel from the exact one.
                    ASSERT_LE(std::abs(first.right * 96 - (left + width) * dpi), 48);
                }
    }
}

TEST(ScaledFaceTest, TheBitmapFaceGivesWayToTahomaOnlyWhenScaled) {
    EXPECT_STREQ(scaledFaceFor("MS Sans Serif", ScreenScale(96)), "MS Sans Serif");
    for (const int dpi : {120, 144, 192})
        EXPECT_STREQ(scaledFaceFor("MS Sans Serif", ScreenScale(dpi)), "Tahoma");
    EXPECT_STREQ(scaledFaceFor("Arial", ScreenScale(192)), "Arial");
}

// The outline face takes 10/11 of the bitmap face's height, then scales like a length; the
// bitmap face at a factor of 1 and any other face keep theirs.
TEST(ScaledFaceTest, OutlineFaceTakesTenEleventhsOfTheHeight) {
    const struct {
        const char* face;
        int height;
        int dpi;
        const char* scaledFace;
        int layoutHeight;
        int screenHeight;
    } cases[] = {
        {"MS Sans Serif", -11, 96, "MS Sans Serif", -11, -11},
        {"MS Sans Serif", -11, 120, "Tahoma", -10, -13},
        {"MS Sans Serif", -11, 144, "Tahoma", -10, -15},
        {"MS Sans Serif", -11, 192, "Tahoma", -10, -20},
        {"MS Sans Serif", -13, 192, "Tahoma", -12, -24},
        {"Arial", -11, 192, "Arial", -11, -22},
    };
    for (const auto& c : cases) {
        const ScaledFont font = scaledFont(c.face, c.height, ScreenScale(c.dpi));
        EXPECT_STREQ(font.face, c.scaledFace) << c.face << " " << c.height << " at " << c.dpi;
        EXPECT_EQ(font.layoutHeight, c.layoutHeight) << c.face << " " << c.height << " at " << c.dpi;
        EXPECT_EQ(font.screenHeight, c.screenHeight) << c.face << " " << c.height << " at " << c.dpi;
    }
}

} // namespace
} // namespace testing
} // namespace velmora
