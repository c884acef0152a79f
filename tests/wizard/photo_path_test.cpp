// The way from a photo to the splash screen: what becomes of a picture larger than the canvas,
// logos that keep their strength and place over Back and Next, and pictures that arrive by a
// drop or as the program's first argument.

#include "splash/canvas_fitting.h"
#include "splash/splash_steps.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

class PhotoPathTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        widePhoto = folder.file("photo-16x9.bmp");
        writeBmpFile(widePhoto, patternBitmap(1920, 1080));
    }

    // The blank canvas with the photo brought onto it as the command line's --fit does.
    static Bitmap photoOnCanvas(splash::Oversize how) {
        Bitmap canvas = solidBitmap(800, 600, kBlankColour);
        splash::fitOntoCanvas(canvas, patternBitmap(1920, 1080), how);
        return canvas;
    }

    // The fitted picture with both logos at full strength where the controls say.
    static Bitmap fittedWithLogos() {
        Bitmap canvas = slotBitmap(*Form1->loadpic);
        splash::drawLogos(canvas, slotBitmap(*Form1->mspic), slotBitmap(*Form1->mslogo),
                          {Form2->xfs->value(), Form2->yfs->value(), Form2->yms->value()});
        return canvas;
    }

    void choose(RadioButton* oversize) {
        application->dispatch([oversize] { oversize->userClick(); });
    }

    void drop(const std::string& fileName) {
        application->dispatch([&] { Form2->userDropFiles({fileName}); });
    }

    static void expectSlotsHold(const Bitmap& fitted) {
        EXPECT_EQ(slotBitmap(*Form1->mainpic), fitted);
        EXPECT_EQ(slotBitmap(*Form1->loadpic), fitted);
        EXPECT_EQ(slotBitmap(*Form1->ablage), fitted);
    }

    std::string widePhoto;
};

TEST_F(PhotoPathTest, FillAndFitBringTheWidePhotoOnWithoutAQuestion) {
    for (auto [button, how] : {std::pair{"oversizeFill", splash::Oversize::Fill},
                               std::pair{"oversizeFit", splash::Oversize::Fit}}) {
        SCOPED_TRACE(button);
        start();
        choose(&Form2->descendant<RadioButton>(button));
        load(widePhoto);
        EXPECT_TRUE(dialogs.questions().empty());
        expectSlotsHold(photoOnCanvas(how));
        application.reset();
    }
}

TEST_F(PhotoPathTest, ChangingTheChoiceFitsTheLoadedPhotoAnewAtOnce) {
    dialogs.queueAnswer(ModalResult::Yes);
    start();
    load(widePhoto);
    expectSlotsHold(photoOnCanvas(splash::Oversize::Stretch));

    choose(Form2->oversizeFill);
    expectSlotsHold(photoOnCanvas(splash::Oversize::Fill));
    choose(Form2->oversizeFit);
    expectSlotsHold(photoOnCanvas(splash::Oversize::Fit));
    EXPECT_EQ(dialogs.questions().size(), 1U);
    EXPECT_EQ(dialogs.openRequests().size(), 1U) << "the file is read again, not chosen again";

    // Back to asking, the question comes again, and "No" leaves the blank canvas as always.
    dialogs.queueAnswer(ModalResult::No);
    choose(Form2->oversizeAsk);
    EXPECT_EQ(dialogs.questions().size(), 2U);
    expectSlotsHold(slotBitmap(*Form1->empty));
}

TEST_F(PhotoPathTest, PictureThatFitsIsCentredWhateverTheChoice) {
    start();
    choose(Form2->oversizeFill);
    load(userPicture);
    const Bitmap centred = slotBitmap(*Form1->mainpic);
    EXPECT_EQ(canvasPixel(79, 59), kBlankColour);
    choose(Form2->oversizeFit);
    EXPECT_EQ(slotBitmap(*Form1->mainpic), centred);
    EXPECT_TRUE(dialogs.questions().empty());
}

// After "Test" the canvas holds the mix. Going back to page 1 and on again once took the
// snapshot from that canvas and faded the logos a second time.
TEST_F(PhotoPathTest, PageOneAndTheSnapshotAlwaysHoldTheLogosAtFullStrength) {
    startWithPicture();
    next();
    const Bitmap fullStrength = fittedWithLogos();
    EXPECT_EQ(slotBitmap(*Form1->mainpic), fullStrength);
    next();
    EXPECT_EQ(slotBitmap(*Form1->ablage), fullStrength);
    application->dispatch([] { Form2->Button3->userClick(); });
    const Bitmap mixedOnce = slotBitmap(*Form1->mainpic);
    EXPECT_NE(mixedOnce, fullStrength);

    for (int pass = 0; pass < 3; ++pass) {
        back();
        EXPECT_EQ(slotBitmap(*Form1->mainpic), fullStrength) << "page 1 shows the logos unmixed";
        next();
        EXPECT_EQ(slotBitmap(*Form1->ablage), fullStrength);
        application->dispatch([] { Form2->Button3->userClick(); });
        EXPECT_EQ(slotBitmap(*Form1->mainpic), mixedOnce);
    }
}

TEST_F(PhotoPathTest, DroppedPictureLoadsAsIfChosenInTheOpenDialog) {
    start();
    load(userPicture);
    const Bitmap chosen = slotBitmap(*Form1->loadpic);
    application.reset();

    start();
    drop(userPicture);
    EXPECT_EQ(dialogs.openRequests().size(), 1U) << "no dialog for the drop";
    EXPECT_EQ(Form2->Edit1->text(), userPicture);
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), userPicture);
    EXPECT_EQ(Form2->OpenDialog1.fileName(), userPicture);
    EXPECT_TRUE(Form2->Button2->enabled());
    expectSlotsHold(chosen);
}

TEST_F(PhotoPathTest, DropOnALaterPageGoesBackToPageZeroAndLoadsThere) {
    startWithPicture();
    next();
    next();
    next();
    choose(Form2->oversizeFit); // hidden on page 3: the user cannot reach it, and nothing happens
    EXPECT_FALSE(Form2->oversizeFit->checked());

    drop(widePhoto);
    EXPECT_EQ(CurrentStep, 0);
    EXPECT_TRUE(Form2->loadpic->visible());
    EXPECT_FALSE(Form2->savepanel->visible());
    EXPECT_FALSE(Form2->Button6->enabled());
    EXPECT_TRUE(Form2->Button2->enabled());
    EXPECT_EQ(Form2->Button1->caption(), "Cancel");
    ASSERT_EQ(dialogs.questions().size(), 1U) << "a large picture asks, as from the dialog";
    EXPECT_EQ(dialogs.questions()[0].text, "Picture size > 800x600 ! Do you want to stretch it?");
}

TEST_F(PhotoPathTest, DroppedFileThatIsNoPictureGetsTheOpenDialogsMessage) {
    const std::string notes = folder.file("notes.txt");
    writeFileBytes(notes, "not a picture");
    startWithPicture();
    load(notes);
    ASSERT_EQ(dialogs.errors().size(), 1U);
    drop(notes);
    ASSERT_EQ(dialogs.errors().size(), 2U);
    EXPECT_EQ(dialogs.errors()[1].text, dialogs.errors()[0].text);
    EXPECT_EQ(dialogs.errors()[1].text, "Unknown picture file extension (.txt)");
    EXPECT_EQ(canvasPixel(400, 300), kBlankColour);
}

TEST_F(PhotoPathTest, FirstArgumentLoadsAsTheWizardFirstShows) {
    createWindows();
    Form2->setStartPicture(userPicture);
    application->Run();
    EXPECT_TRUE(Form2->visible());
    EXPECT_EQ(CurrentStep, 0);
    EXPECT_EQ(Form2->Edit1->text(), userPicture);
    EXPECT_TRUE(Form2->Button2->enabled());
    EXPECT_EQ(canvasPixel(80, 60), patternBitmap(640, 480).colourAt(0, 0));
    EXPECT_TRUE(dialogs.openRequests().empty());
}

TEST_F(PhotoPathTest, FirstArgumentThatCannotBeReadIsReportedAndTheWizardComesUpAllTheSame) {
    const std::string missing = folder.file("gone.jpg");
    createWindows();
    Form2->setStartPicture(missing);
    application->Run();
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_EQ(dialogs.errors()[0].text, "Cannot open file " + missing + ".");
    EXPECT_TRUE(Form2->visible());
    EXPECT_EQ(Form2->Edit1->text(), missing);
    EXPECT_EQ(canvasPixel(400, 300), kBlankColour);
}

} // namespace
} // namespace velmora::testing
