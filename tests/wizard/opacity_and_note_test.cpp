#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

class OpacityAndNoteTest : public WizardTest {
protected:
    void goToSettingsPage() {
        startWithPicture();
        next();
        next();
    }
    void pressTest() {
        application->dispatch([] { Form2->Button3->userClick(); });
    }
    [[nodiscard]] static Bitmap canvas() { return slotBitmap(*Form1->mainpic); }
};

TEST_F(OpacityAndNoteTest, LabelShowsTheLogosTransparency) {
    start();
    EXPECT_EQ(Form2->Label4->caption(), "70 %");
    for (auto [position, caption] : {std::pair{0, "100 %"}, std::pair{30, "70 %"}, std::pair{100, "0 %"}}) {
        Form2->ScrollBar1->setPosition(position);
        EXPECT_EQ(Form2->Label4->caption(), caption);
    }
}

TEST_F(OpacityAndNoteTest, TestAtTheEndsGivesFittedPictureOrSnapshotExactly) {
    goToSettingsPage();
    Form2->ScrollBar1->userHome();
    pressTest();
    EXPECT_EQ(canvas(), slotBitmap(*Form1->loadpic));
    Form2->ScrollBar1->userEnd();
    pressTest();
    EXPECT_EQ(canvas(), slotBitmap(*Form1->ablage));
}

TEST_F(OpacityAndNoteTest, HalfOpacityMixesWhiteInkOverBlackToMidGrey) {
    writeBmpFile(userPicture, solidBitmap(800, 600, {0, 0, 0}));
    goToSettingsPage();
    Form2->ScrollBar1->setPosition(50);
    pressTest();
    EXPECT_EQ(canvasPixel(94, 133), (Rgb{128, 128, 128}));
    EXPECT_EQ(canvasPixel(93, 133), (Rgb{0, 0, 0}));
}

TEST_F(OpacityAndNoteTest, TestIsRepeatableAndMovingTheOpacityAloneChangesNothing) {
    goToSettingsPage();
    pressTest();
    const Bitmap once = canvas();
    pressTest();
    EXPECT_EQ(canvas(), once);
    Form2->ScrollBar1->userLineRight();
    EXPECT_EQ(canvas(), once);
}

TEST_F(OpacityAndNoteTest, StripIsStampedOncePerEntryAndOnlyWhenTicked) {
    goToSettingsPage();
    pressTest();
    const Bitmap mixed = canvas();
    next();
    const Bitmap stamped = canvas();
    const Bitmap& strip = slotBitmap(*Form1->ktlwpic);
    ASSERT_EQ(strip.height(), 22);
    int changedPixels = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (stamped.colourAt(x, y) == mixed.colourAt(x, y)) continue;
            ++changedPixels;
            ASSERT_TRUE(x < strip.width() && y >= 578) << x << ", " << y;
            EXPECT_EQ(stamped.colourAt(x, y), strip.colourAt(x, y - 578));
        }
    EXPECT_GT(changedPixels, 0);

    for (int entry = 0; entry < 2; ++entry) {
        back();
        next();
        EXPECT_EQ(canvas(), stamped);
    }
    back();
    pressTest();
    EXPECT_EQ(canvas(), mixed);
    Form2->CheckBox1->userToggle();
    next();
    EXPECT_EQ(canvas(), mixed);
}

TEST_F(OpacityAndNoteTest, MixAfterASaveWorksOnTheCanvasBroughtBackTo24Bits) {
    goToSettingsPage();
    next();
    const Bitmap finished = canvas();
    dialogs.queueSave(folder.file("splash.bmp"));
    application->dispatch([] { Form2->Button4->userClick(); });
    ASSERT_EQ(canvas().pixelFormat(), PixelFormat::pf15bit);
    back();
    next();
    EXPECT_TRUE(dialogs.errors().empty());
    EXPECT_EQ(canvas(), finished);
}

} // namespace
} // namespace velmora::testing
