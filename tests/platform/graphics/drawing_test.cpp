#include "platform/graphics/drawing.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::patternBitmap;
using testing::setPixel;
using testing::solidBitmap;

constexpr Rgb kCanvasColour{20, 40, 60};
constexpr Rgb kWhite{255, 255, 255};

Rgb pixel24(const Bitmap& bitmap, int x, int y) {
    const auto row = bitmap.scanLine(y);
    const auto at = static_cast<std::size_t>(x) * 3;
    return {row[at + 2], row[at + 1], row[at]};
}

// Every pixel of the canvas, against what it should be: the logo's pixel where the logo lands
// (unless that pixel is left out), the canvas colour elsewhere.
template <typename Expected> void expectCanvas(const Bitmap& canvas, Expected expected) {
    int mismatches = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (pixel24(canvas, x, y) == expected(x, y)) continue;
            ADD_FAILURE() << "pixel " << x << "," << y;
            if (++mismatches == 10) return;
        }
    }
}

struct ClipCase {
    const char* name;
    int x;
    int y;
};

class OpaqueDrawClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(OpaqueDrawClipping, DrawsOnlyWhatLandsOnTheCanvas) {
    // 100x50 logo, every pixel distinct, onto the 800x600 canvas in one colour.
    const ClipCase& test = GetParam();
    Bitmap canvas = solidBitmap(800, 600, kCanvasColour);
    const Bitmap logo = patternBitmap(100, 50);

    drawBitmap(canvas, test.x, test.y, logo);

    expectCanvas(canvas, [&](int x, int y) {
        const long long logoX = static_cast<long long>(x) - test.x;
        const long long logoY = static_cast<long long>(y) - test.y;
        const bool covered = logoX >= 0 && logoX < 100 && logoY >= 0 && logoY < 50;
        return covered ? pixel24(logo, static_cast<int>(logoX), static_cast<int>(logoY)) : kCanvasColour;
    });
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdge, OpaqueDrawClipping,
    ::testing::Values(ClipCase{"Inside", 350, 275}, ClipCase{"LeftAndBottomEdges", -20, 570},
                      ClipCase{"RightEdge", 750, 100}, ClipCase{"TopEdge", 300, -30},
                      ClipCase{"TopLeftCornerPixelOnly", -99, -49},
                      ClipCase{"BottomRightCornerPixelOnly", 799, 599}, ClipCase{"JustPastTheRight", 800, 0},
                      ClipCase{"JustPastTheBottom", 0, 600}, ClipCase{"JustPastTheLeft", -100, 0},
                      ClipCase{"JustPastTheTop", 0, -50}, ClipCase{"FarBeyondTheIntRange", INT_MAX, INT_MAX},
                      ClipCase{"FarBelowTheIntRange", INT_MIN, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drawing, LogoAtMinusTwentyAnd570DrawsItsRightEightyColumnsAndTopThirtyRows) {
    Bitmap canvas = solidBitmap(800, 600, kCanvasColour);
    const Bitmap logo = patternBitmap(100, 50);

    drawBitmap(canvas, -20, 570, logo);

    EXPECT_EQ(pixel24(canvas, 0, 570), pixel24(logo, 20, 0));
    EXPECT_EQ(pixel24(canvas, 79, 599), pixel24(logo, 99, 29));
    EXPECT_EQ(pixel24(canvas, 80, 599), kCanvasColour);
    EXPECT_EQ(pixel24(canvas, 0, 569), kCanvasColour);
}

// A logo on a white background with white inside its artwork.
Bitmap logoWithWhiteInside() {
    Bitmap logo = solidBitmap(30, 10, kWhite);
    for (int y = 2; y < 8; ++y)
        for (int x = 3; x < 27; ++x) setPixel(logo, x, y, {200, 0, 0});
    setPixel(logo, 10, 5, kWhite);
    setPixel(logo, 11, 5, kWhite);
    logo.setTransparent(true);
    return logo;
}

TEST(TransparentDrawing, LeavesOutTheBackgroundAndTheKeyColourInsideTheArtwork) {
    Bitmap canvas = solidBitmap(60, 20, kCanvasColour);
    const Bitmap logo = logoWithWhiteInside();

    drawBitmap(canvas, 5, 4, logo);

    expectCanvas(canvas, [&](int x, int y) {
        const int logoX = x - 5;
        const int logoY = y - 4;
        if (logoX < 0 || logoX >= 30 || logoY < 0 || logoY >= 10) return kCanvasColour;
        const Rgb colour = pixel24(logo, logoX, logoY);
        return colour == kWhite ? kCanvasColour : colour;
    });
}

TEST(TransparentDrawing, TakesTheKeyFromTheBottomLeftPixelWhenDrawing) {
    // The bottom-left pixel is artwork red, not background: every red pixel goes, white stays.
    Bitmap canvas = solidBitmap(60, 20, kCanvasColour);
    Bitmap logo = logoWithWhiteInside();
    setPixel(logo, 0, 9, {200, 0, 0});

    drawBitmap(canvas, 0, 0, logo);

    EXPECT_EQ(pixel24(canvas, 5, 5), kCanvasColour);
    EXPECT_EQ(pixel24(canvas, 0, 9), kCanvasColour);
    EXPECT_EQ(pixel24(canvas, 0, 0), kWhite);
    EXPECT_EQ(pixel24(canvas, 10, 5), kWhite);
}

TEST(TransparentDrawing, WithoutTheFlagEveryPixelIsDrawn) {
    Bitmap canvas = solidBitmap(60, 20, kCanvasColour);
    Bitmap logo = logoWithWhiteInside();
    logo.setTransparent(false);

    drawBitmap(canvas, 0, 0, logo);

    EXPECT_EQ(pixel24(canvas, 0, 0), kWhite);
    EXPECT_EQ(pixel24(canvas, 10, 5), kWhite);
}

class KeyedRow : public ::testing::TestWithParam<int> {};

// A picture of scattered key pixels and colours one channel away from the key, drawn at several
// offsets, shows a step of the keyed draw or the pixels after the last step going wrong, and a
// channel left out of the comparison.
TEST_P(KeyedRow, DrawsExactlyThePixelsThatDifferFromTheKey) {
    const int x0 = GetParam();
    constexpr Rgb kKey{10, 20, 30};
    const Rgb nearKey[] = {{11, 20, 30}, {10, 21, 30}, {10, 20, 31}, {0, 0, 0}};
    Bitmap logo(37, 5, PixelFormat::pf24bit);
    unsigned state = 12345;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 37; ++x) {
            state = state * 1103515245U + 12345U;
            const unsigned pick = (state >> 16) % 8;
            setPixel(logo, x, y, pick < 4 ? kKey : nearKey[pick - 4]);
        }
    }
    for (int x = 8; x < 16; ++x) setPixel(logo, x, 1, kKey);        // a whole group of key colour
    for (int x = 16; x < 24; ++x) setPixel(logo, x, 2, nearKey[1]); // a whole group without it
    setPixel(logo, 0, 4, kKey);
    logo.setTransparent(true);
    Bitmap canvas = solidBitmap(50, 7, kCanvasColour);

    drawBitmap(canvas, x0, 1, logo);

    expectCanvas(canvas, [&](int x, int y) {
        const int logoX = x - x0;
        const int logoY = y - 1;
        if (logoX < 0 || logoX >= 37 || logoY < 0 || logoY >= 5) return kCanvasColour;
        const Rgb colour = pixel24(logo, logoX, logoY);
        return colour == kKey ? kCanvasColour : colour;
    });
}

INSTANTIATE_TEST_SUITE_P(Offsets, KeyedRow, ::testing::Values(0, 3, -1, -5, -9, 13, 20),
                         [](const auto& info) {
                             return std::string("At") + (info.param < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(info.param));
                         });

struct KeyedWidthCase {
    int width;
    int x0;
};

void PrintTo(const KeyedWidthCase& test, std::ostream* out) {
    *out << test.width << " pixels wide at x " << test.x0;
}

class KeyedRowWidth : public ::testing::TestWithParam<KeyedWidthCase> {};

// The keyed draw takes sixteen pixels a step and reads a word either side of a step, so the first
// and last two pixels of a row and every pixel of a row under twenty go pixel by pixel, and a row
// ends with a step that overlaps the one before. Widths around those sizes, clipped at either
// edge, with runs of key colour and of artwork longer than a step, and colours that hold the
// key's bytes in another order or differ from it in one channel, show a step, a pixel split
// between two words, the overlap or an edge going wrong.
TEST_P(KeyedRowWidth, DrawsExactlyThePixelsThatDifferFromTheKey) {
    const int width = GetParam().width;
    const int x0 = GetParam().x0;
    constexpr int kHeight = 4;
    constexpr Rgb kKey{10, 20, 30};
    const Rgb others[] = {{11, 20, 30}, {10, 21, 30}, {10, 20, 31}, {20, 30, 10}, {30, 10, 20}, {200, 90, 7}};
    Bitmap logo(width, kHeight, PixelFormat::pf24bit);
    unsigned state = 2002;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245U + 12345U;
            const unsigned pick = (state >> 16) % 12;
            Rgb colour = pick < 6 ? kKey : others[pick - 6];
            if (y == 1) colour = (x / 40) % 2 == 0 ? kKey : others[5];
            setPixel(logo, x, y, colour);
        }
    }
    setPixel(logo, 0, kHeight - 1, kKey);
    logo.setTransparent(true);
    Bitmap canvas = solidBitmap(640, kHeight, kCanvasColour);

    drawBitmap(canvas, x0, 0, logo);

    expectCanvas(canvas, [&](int x, int y) {
        const int logoX = x - x0;
        if (logoX < 0 || logoX >= width) return kCanvasColour;
        const Rgb colour = pixel24(logo, logoX, y);
        return colour == kKey ? kCanvasColour : colour;
    });
}

INSTANTIATE_TEST_SUITE_P(AroundTheSteps, KeyedRowWidth,
                         ::testing::Values(KeyedWidthCase{1, 0}, KeyedWidthCase{19, 0}, KeyedWidthCase{20, 0},
                                           KeyedWidthCase{21, 5}, KeyedWidthCase{35, 0},
                                           KeyedWidthCase{36, 1}, KeyedWidthCase{37, 0},
                                           KeyedWidthCase{52, 3}, KeyedWidthCase{53, 0},
                                           KeyedWidthCase{100, -7}, KeyedWidthCase{100, -81},
                                           KeyedWidthCase{100, 561}, KeyedWidthCase{611, 0},
                                           KeyedWidthCase{611, 29}),
                         [](const auto& info) {
                             const int x0 = info.param.x0;
                             return "Width" + std::to_string(info.param.width) + "At" +
                                    (x0 < 0 ? "Minus" : "") + std::to_string(x0 < 0 ? -x0 : x0);
                         });

TEST(Drawing, EmptySourceChangesNothing) {
    Bitmap canvas = solidBitmap(8, 8, kCanvasColour);
    const Bitmap before = canvas;

    drawBitmap(canvas, 0, 0, Bitmap{});

    EXPECT_EQ(canvas, before);
}

TEST(Drawing, PalettedSourceIsKeyedByColour) {
    // 3x2, 8 bpp: two indices of the same white count as the key, like the bottom-left index.
    Bitmap logo(3, 2, PixelFormat::pf8bit);
    logo.setPalette({{255, 255, 255, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}});
    logo.scanLine(0)[0] = 1;
    logo.scanLine(0)[1] = 2;
    logo.scanLine(1)[2] = 1;
    logo.setTransparent(true);
    Bitmap canvas = solidBitmap(3, 2, kCanvasColour);

    drawBitmap(canvas, 0, 0, logo);

    EXPECT_EQ(pixel24(canvas, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel24(canvas, 1, 0), kCanvasColour);
    EXPECT_EQ(pixel24(canvas, 2, 0), kCanvasColour);
    EXPECT_EQ(pixel24(canvas, 2, 1), (Rgb{255, 0, 0}));
}

TEST(Drawing, FifteenBitTargetGetsTheReducedColour) {
    Bitmap canvas(2, 1, PixelFormat::pf15bit);
    const Bitmap logo = solidBitmap(1, 1, {255, 128, 7});

    drawBitmap(canvas, 1, 0, logo);

    EXPECT_EQ(canvas.scanLine(0)[2], 0x00);
    EXPECT_EQ(canvas.scanLine(0)[3], 0x7E);
    EXPECT_EQ(canvas.scanLine(0)[0], 0x00);
}

TEST(Drawing, ThirtyTwoBitTargetGetsTheColourUnderItsMasks) {
    Bitmap canvas(1, 1, PixelFormat::pf32bit);

    drawBitmap(canvas, 0, 0, solidBitmap(1, 1, {255, 128, 7}));

    EXPECT_EQ(canvas.colourAt(0, 0), (Rgb{255, 128, 7}));
}

TEST(Drawing, PalettedTargetGetsTheNearestPaletteColour) {
    Bitmap canvas(3, 1, PixelFormat::pf4bit);
    canvas.setPalette({{0, 0, 0, 0}, {0, 0, 250, 0}, {240, 240, 240, 0}});
    Bitmap logo = solidBitmap(3, 1, {255, 10, 10});
    setPixel(logo, 2, 0, {230, 230, 250});

    drawBitmap(canvas, 0, 0, logo);

    EXPECT_EQ(canvas.colourAt(0, 0), (Rgb{250, 0, 0}));
    EXPECT_EQ(canvas.colourAt(1, 0), (Rgb{250, 0, 0}));
    EXPECT_EQ(canvas.colourAt(2, 0), (Rgb{240, 240, 240}));
}

TEST(Drawing, DrawingOnACopyLeavesTheOriginalAlone) {
    const Bitmap fitted = solidBitmap(40, 30, kCanvasColour);
    Bitmap canvas = fitted;

    drawBitmap(canvas, 5, 5, patternBitmap(10, 10));

    EXPECT_EQ(fitted, solidBitmap(40, 30, kCanvasColour));
    EXPECT_NE(canvas, fitted);
}

struct StretchCase {
    const char* name;
    int sourceWidth;
    int sourceHeight;
    PixelFormat sourceFormat;
    Rect rect;
};

class Stretching : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretching, EachPixelTakesItsNearestSourcePixel) {
    const StretchCase& test = GetParam();
    Bitmap source = patternBitmap(test.sourceWidth, test.sourceHeight);
    source.setPixelFormat(test.sourceFormat);
    Bitmap canvas = solidBitmap(800, 600, kCanvasColour);

    stretchDrawBitmap(canvas, test.rect, source);

    const Rect& rect = test.rect;
    expectCanvas(canvas, [&](int x, int y) {
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return kCanvasColour;
        const long long rectWidth = static_cast<long long>(rect.right) - rect.left;
        const long long rectHeight = static_cast<long long>(rect.bottom) - rect.top;
        const auto sourceX =
            static_cast<int>((static_cast<long long>(x) - rect.left) * test.sourceWidth / rectWidth);
        const auto sourceY =
            static_cast<int>((static_cast<long long>(y) - rect.top) * test.sourceHeight / rectHeight);
        return source.colourAt(sourceX, sourceY);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, Stretching,
    ::testing::Values(
        StretchCase{"WiderPictureOntoCanvas", 1024, 300, PixelFormat::pf24bit, {0, 0, 800, 600}},
        StretchCase{"TallerPictureOntoCanvas", 300, 700, PixelFormat::pf24bit, {0, 0, 800, 600}},
        StretchCase{"SmallPictureEnlarged", 7, 5, PixelFormat::pf24bit, {0, 0, 800, 600}},
        StretchCase{"RectPastEveryEdge", 90, 70, PixelFormat::pf24bit, {-50, -40, 900, 700}},
        StretchCase{"RectInside", 90, 70, PixelFormat::pf24bit, {100, 50, 300, 90}},
        StretchCase{
            "RectBeyondTheIntRange", 90, 70, PixelFormat::pf24bit, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        StretchCase{"FifteenBitSource", 1024, 300, PixelFormat::pf15bit, {0, 0, 800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stretching, WiderPictureRepeatsEachRowTwice) {
    // 1024x300 into 800x600: rows 2k and 2k+1 both show source row k.
    const Bitmap source = patternBitmap(1024, 300);
    Bitmap canvas = solidBitmap(800, 600, kCanvasColour);

    stretchDrawBitmap(canvas, {0, 0, 800, 600}, source);

    for (int y = 0; y < 600; y += 2) {
        ASSERT_TRUE(
            std::equal(canvas.scanLine(y).begin(), canvas.scanLine(y).end(), canvas.scanLine(y + 1).begin()))
            << y;
        ASSERT_EQ(pixel24(canvas, 0, y), pixel24(source, 0, y / 2)) << y;
    }
}

TEST(Stretching, RectangleWithoutAreaDrawsNothing) {
    Bitmap canvas = solidBitmap(20, 20, kCanvasColour);
    const Bitmap before = canvas;

    stretchDrawBitmap(canvas, {5, 5, 5, 15}, patternBitmap(4, 4));
    stretchDrawBitmap(canvas, {10, 10, 2, 2}, patternBitmap(4, 4));

    EXPECT_EQ(canvas, before);
}

} // namespace
} // namespace velmora
