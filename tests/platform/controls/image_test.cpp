#include "platform/controls/image.h"
#include "platform/platform_error.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

using testing::RecordingObserver;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kKeyGreen{0, 255, 0};

void setPixel(Bitmap& bitmap, int x, int y, Rgb colour) {
    const auto row = bitmap.scanLine(y);
    row[static_cast<std::size_t>(x) * 3 + 0] = colour.blue;
    row[static_cast<std::size_t>(x) * 3 + 1] = colour.green;
    row[static_cast<std::size_t>(x) * 3 + 2] = colour.red;
}

Bitmap filled(int width, int height, Rgb colour) {
    Bitmap bitmap(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(bitmap, x, y, colour);
    return bitmap;
}

// A slot with an observer that records what it tells the view.
struct WatchedImage {
    WatchedImage() { image.setObserver(&observer); }
    Image image;
    RecordingObserver observer;
};

TEST(ImageTransparency, EveryPictureChangeGivesTheBitmapTheSlotsFlag) {
    WatchedImage mspic;
    mspic.image.setTransparent(true);
    mspic.observer.seen.clear();

    mspic.image.picture().assignBitmap(filled(2, 2, kRed));

    ASSERT_NE(mspic.image.picture().bitmapIfAny(), nullptr);
    EXPECT_TRUE(mspic.image.picture().bitmapIfAny()->transparent());
    EXPECT_EQ(mspic.observer.count(ControlProperty::Picture), 1);
}

TEST(ImageTransparency, AssignmentTakesTheTargetSlotsFlagAndLeavesTheSourceAlone) {
    Image logo;
    logo.setTransparent(true);
    logo.picture().assignBitmap(filled(2, 2, kRed));
    WatchedImage canvas;

    canvas.image.setPicture(logo.picture());

    EXPECT_FALSE(canvas.image.picture().bitmapIfAny()->transparent());
    EXPECT_TRUE(logo.picture().bitmapIfAny()->transparent());
    EXPECT_EQ(canvas.observer.count(ControlProperty::Picture), 1);
}

TEST(ImageTransparency, SettingTheSlotsFlagSetsTheHeldBitmapsOnlyOnARealChange) {
    WatchedImage ktlwpic;
    ktlwpic.image.picture().assignBitmap(filled(2, 2, kKeyGreen));
    ktlwpic.observer.seen.clear();

    ktlwpic.image.setTransparent(true);
    ktlwpic.image.setTransparent(true);
    EXPECT_TRUE(ktlwpic.image.picture().bitmapIfAny()->transparent());
    EXPECT_EQ(ktlwpic.observer.count(ControlProperty::Picture), 1);

    ktlwpic.image.setTransparent(false);
    EXPECT_FALSE(ktlwpic.image.picture().bitmapIfAny()->transparent());
}

TEST(ImageTransparency, EmptyBitmapFromPictureBitmapTakesTheFlagToo) {
    Image mslogo;
    mslogo.setTransparent(true);
    EXPECT_TRUE(mslogo.picture().bitmap().transparent());
}

TEST(ImageCanvas, SlotWithoutGraphicFirstGetsAWhiteBitmapOfTheControlsSize) {
    WatchedImage mainpic;
    mainpic.image.setBounds(0, 0, 5, 3);
    mainpic.observer.seen.clear();

    (void)mainpic.image.Canvas();

    const Bitmap* bitmap = mainpic.image.picture().bitmapIfAny();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(*bitmap, filled(5, 3, kWhite));
    EXPECT_EQ(mainpic.observer.count(ControlProperty::Picture), 1);
}

TEST(ImageCanvas, SlotHoldingABitmapKeepsItWithoutNotifying) {
    WatchedImage mainpic;
    mainpic.image.setBounds(0, 0, 5, 3);
    mainpic.image.picture().assignBitmap(filled(2, 2, kRed));
    mainpic.observer.seen.clear();

    (void)mainpic.image.Canvas();

    EXPECT_EQ(*mainpic.image.picture().bitmapIfAny(), filled(2, 2, kRed));
    EXPECT_TRUE(mainpic.observer.seen.empty());
}

class ImageCanvasOfNonBitmap : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageCanvasOfNonBitmap, FailsAndChangesNothing) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (std::string("velmora_canvas_test.") + GetParam());
    std::ofstream(file) << "not looked at";
    WatchedImage slot;
    slot.image.picture().loadFromFile(file.string());
    const Picture::Kind kindBefore = slot.image.picture().kind();
    slot.observer.seen.clear();

    try {
        (void)slot.image.Canvas();
        ADD_FAILURE() << "Canvas of a non-bitmap slot must fail";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::CanOnlyModifyBitmap);
        EXPECT_STREQ(error.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(slot.image.picture().kind(), kindBefore);
    EXPECT_TRUE(slot.observer.seen.empty());
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(ImageCanvas, ImageCanvasOfNonBitmap, ::testing::Values("ico", "wmf", "emf"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ImageCanvas, DrawingAnEmptyBitmapChangesAndNotifiesNothing) {
    WatchedImage mainpic;
    mainpic.image.picture().assignBitmap(filled(3, 2, kWhite));
    mainpic.observer.seen.clear();

    mainpic.image.Canvas().Draw(0, 0, Bitmap{});
    mainpic.image.Canvas().StretchDraw(Rect{0, 0, 3, 2}, Bitmap{});

    EXPECT_EQ(*mainpic.image.picture().bitmapIfAny(), filled(3, 2, kWhite));
    EXPECT_TRUE(mainpic.observer.seen.empty());
}

TEST(ImageCanvas, DrawLeavesOutATransparentLogosKeyColourAndNotifiesOnce) {
    WatchedImage mainpic;
    mainpic.image.picture().assignBitmap(filled(3, 2, kWhite));
    // 2x2 logo: red top row, blue and key green bottom row; its bottom-left pixel is blue.
    Image mspic;
    mspic.setTransparent(true);
    Bitmap logo = filled(2, 2, kRed);
    setPixel(logo, 0, 1, kBlue);
    setPixel(logo, 1, 1, kKeyGreen);
    mspic.picture().assignBitmap(logo);
    mainpic.observer.seen.clear();

    mainpic.image.Canvas().Draw(1, 0, mspic.picture().bitmap());

    Bitmap expected = filled(3, 2, kWhite);
    setPixel(expected, 1, 0, kRed);
    setPixel(expected, 2, 0, kRed);
    setPixel(expected, 2, 1, kKeyGreen);
    EXPECT_EQ(*mainpic.image.picture().bitmapIfAny(), expected);
    EXPECT_EQ(mainpic.observer.count(ControlProperty::Picture), 1);
    EXPECT_EQ(mainpic.observer.seen.size(), 1U);
}

TEST(ImageCanvas, DrawingOnACopiedSlotLeavesItsSourceUntouched) {
    Image loadpic;
    loadpic.picture().assignBitmap(filled(3, 2, kWhite));
    Image mainpic;
    mainpic.setPicture(loadpic.picture());

    mainpic.Canvas().Draw(0, 0, filled(1, 1, kRed));

    EXPECT_EQ(mainpic.picture().bitmapIfAny()->colourAt(0, 0), kRed);
    EXPECT_EQ(*loadpic.picture().bitmapIfAny(), filled(3, 2, kWhite));
}

TEST(ImageCanvas, SlotDrawnOntoItselfIsReadFromItsStateBeforeTheDrawing) {
    Image mainpic;
    Bitmap stripes = filled(3, 1, kRed);
    setPixel(stripes, 1, 0, kBlue);
    setPixel(stripes, 2, 0, kWhite);
    mainpic.picture().assignBitmap(stripes);

    mainpic.Canvas().Draw(1, 0, mainpic.picture().bitmap());

    Bitmap expected = filled(3, 1, kRed);
    setPixel(expected, 2, 0, kBlue);
    EXPECT_EQ(*mainpic.picture().bitmapIfAny(), expected);
}

TEST(ImageCanvas, StretchDrawScalesIntoTheRectangleAndNotifiesOnce) {
    WatchedImage mainpic;
    mainpic.image.picture().assignBitmap(filled(3, 3, kWhite));
    mainpic.observer.seen.clear();

    mainpic.image.Canvas().StretchDraw(Rect{0, 0, 2, 2}, filled(1, 1, kRed));

    Bitmap expected = filled(3, 3, kWhite);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) setPixel(expected, x, y, kRed);
    EXPECT_EQ(*mainpic.image.picture().bitmapIfAny(), expected);
    EXPECT_EQ(mainpic.observer.count(ControlProperty::Picture), 1);
}

TEST(ImageRefresh, AsksTheViewToRepaintAtOnce) {
    WatchedImage mainpic;
    mainpic.image.Refresh();
    ASSERT_EQ(mainpic.observer.seen.size(), 1U);
    EXPECT_EQ(mainpic.observer.seen[0].second, ControlProperty::RepaintNow);
}

} // namespace
} // namespace velmora
