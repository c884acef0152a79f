#include "qt/bitmap_image.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

TEST(BitmapImageTest, TwentyFourBitRowsArriveWithoutTheirPadding) {
    // 3 x 2, 24 bpp (rows of 9 bytes padded to 12), every pixel different.
    const Bitmap bitmap = patternBitmap(3, 2);
    const QImage image = toQImage(bitmap);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgb expected = bitmap.colourAt(x, y);
            EXPECT_EQ(image.pixel(x, y), qRgb(expected.red, expected.green, expected.blue)) << x << ", " << y;
        }
}

TEST(BitmapImageTest, FifteenBitPixelsKeepTheirChannels) {
    // 1 x 1: red 255, green 128, blue 7 becomes 0x7E00 (31, 16, 0).
    Bitmap bitmap = solidBitmap(1, 1, {255, 128, 7});
    bitmap.setPixelFormat(PixelFormat::pf15bit);
    const QRgb shown = toQImage(bitmap).pixel(0, 0);
    EXPECT_EQ(qRed(shown), 255);
    EXPECT_NEAR(qGreen(shown), 132, 1);
    EXPECT_EQ(qBlue(shown), 0);
}

TEST(BitmapImageTest, PalettedPixelsShowTheirPaletteColours) {
    // 2 x 1, 8 bpp, indices 1 and 0.
    Bitmap bitmap(2, 1, PixelFormat::pf8bit);
    bitmap.setPalette({{0, 0, 255, 0}, {0, 255, 0, 0}});
    bitmap.scanLine(0)[0] = 1;
    const QImage image = toQImage(bitmap);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
}

TEST(BitmapImageTest, EmptyBitmapGivesANullImage) { EXPECT_TRUE(toQImage(Bitmap()).isNull()); }

TEST(ScreenImageTest, ShowsEveryPixelOfTheCanvasAndFollowsItsSize) {
    QImage screen;
    for (const auto& [width, height] : {std::pair{5, 3}, std::pair{4, 2}}) {
        Bitmap bitmap(width, height, PixelFormat::pf24bit);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto row = bitmap.scanLine(y);
                row[x * 3] = static_cast<std::uint8_t>(x * 40);      // blue
                row[x * 3 + 1] = static_cast<std::uint8_t>(y * 70);  // green
                row[x * 3 + 2] = static_cast<std::uint8_t>(200 - x); // red
            }
        copyToScreenImage(bitmap, screen);
        ASSERT_EQ(screen.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(screen.pixel(x, y), qRgb(200 - x, y * 70, x * 40)) << x << ", " << y;
    }
}

} // namespace
} // namespace velmora::testing
