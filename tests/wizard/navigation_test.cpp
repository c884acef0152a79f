#include "support/headless_application.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

// Page, buttons and counter as the common row must show them.
void expectPage(int step, const std::string& exitCaption) {
    SCOPED_TRACE("page " + std::to_string(step));
    EXPECT_EQ(CurrentStep, step);
    const Panel* pages[] = {Form2->loadpic, Form2->logopos, Form2->signs, Form2->savepanel};
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(pages[page]->visible(), page == step) << "panel of page " << page;
    EXPECT_EQ(Form2->Button6->enabled(), step > 0);
    EXPECT_EQ(Form2->Button2->enabled(), step < 3);
    EXPECT_EQ(Form2->Button1->caption(), exitCaption);
}

using WizardNavigationTest = WizardTest;

TEST_F(WizardNavigationTest, FirstShowIsPageZeroWithBackAndNextDisabled) {
    start();
    EXPECT_TRUE(Form2->visible());
    EXPECT_TRUE(Form2->modal());
    EXPECT_EQ(CurrentStep, 0);
    EXPECT_TRUE(Form2->loadpic->visible());
    EXPECT_FALSE(Form2->Button6->enabled());
    EXPECT_FALSE(Form2->Button2->enabled());
    EXPECT_EQ(Form2->Button1->caption(), "Exit");
    EXPECT_TRUE(dialogs.errors().empty());
}

TEST_F(WizardNavigationTest, ForwardAndBackFollowThePageTable) {
    startWithPicture();
    expectPage(0, "Exit");
    next();
    expectPage(1, "Exit");
    next();
    expectPage(2, "Exit");
    next();
    expectPage(3, "Exit");
    back();
    expectPage(2, "Cancel");
    back();
    expectPage(1, "Cancel");
    back();
    expectPage(0, "Cancel");
    next();
    next();
    next();
    expectPage(3, "Exit");
}

TEST_F(WizardNavigationTest, WizardSitsAtTheDesktopsBottomRightCorner) {
    struct Case {
        int desktopWidth;
        int desktopHeight;
        int left;
        int top;
    };
    // The default frame makes the outer size 472 x 241.
    for (const Case& c : {Case{1024, 768, 552, 495}, Case{2048, 768, 1576, 495}}) {
        desktop = FixedDesktop(c.desktopWidth, c.desktopHeight);
        start();
        EXPECT_EQ(Form2->width(), 472);
        EXPECT_EQ(Form2->height(), 241);
        EXPECT_EQ(Form2->left(), c.left);
        EXPECT_EQ(Form2->top(), c.top);
        application.reset();
    }
}

TEST_F(WizardNavigationTest, WizardMovesToTheExactCornerOnceTheRealFrameIsKnown) {
    start();
    Form2->setFrame(Form::Frame{1, 20, 1, 1}); // as a window manager frames it
    EXPECT_EQ(Form2->left() + Form2->width(), 1024);
    EXPECT_EQ(Form2->top() + Form2->height(), 768 - 32);
}

TEST_F(WizardNavigationTest, WizardLeftAtItsLayoutPositionStaysThereWhenFramed) {
    std::filesystem::remove(dataFolder() + "/ms_logo.bmp");
    start();
    Form2->setFrame(Form::Frame{1, 20, 1, 1});
    EXPECT_EQ(Form2->left(), 311);
    EXPECT_EQ(Form2->top(), 206);
}

TEST_F(WizardNavigationTest, MissingStockPictureIsReportedAndTheWizardComesUpAtItsLayoutPosition) {
    std::filesystem::remove(joinPath(dataFolder(), "ms_logo.bmp"));
    start();
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_EQ(dialogs.errors()[0].caption, "Velmora");
    EXPECT_EQ(dialogs.errors()[0].text, "Cannot open file " + joinPath(dataFolder(), "ms_logo.bmp") + ".");
    EXPECT_TRUE(Form2->visible());
    EXPECT_EQ(Form2->left(), 311);
    EXPECT_EQ(Form2->top(), 206);
    EXPECT_EQ(Form1->mainpic->picture().width(), 800);
    EXPECT_EQ(Form1->mspic->picture().width(), 20);
    EXPECT_FALSE(Form1->mslogo->picture().hasGraphic());
}

TEST_F(WizardNavigationTest, EveryCaptionOfTheExitButtonEndsTheProgram) {
    for (int backsFromPageThree : {0, 1, 3}) {
        startWithPicture();
        next();
        next();
        next();
        for (int i = 0; i < backsFromPageThree; ++i) back();
        closeWizard();
        EXPECT_FALSE(Form2->visible());
        EXPECT_FALSE(Form2->modal());
        EXPECT_TRUE(application->Terminated());
        EXPECT_TRUE(std::filesystem::exists(settingsFile()));
        application.reset();
    }
}

TEST_F(WizardNavigationTest, InformationBoxLeavesTheWizardAsItWas) {
    startWithPicture();
    next();
    application->dispatch([] { Form2->Button5->userClick(); });
    EXPECT_TRUE(Form3->modal());
    application->dispatch([] { Form3->Button1->userClick(); });
    EXPECT_FALSE(Form3->visible());
    EXPECT_TRUE(Form2->modal());
    expectPage(1, "Exit");
    EXPECT_FALSE(application->Terminated());
}

// A failing mix on the way to page 3 leaves the wizard on page 2 with the counter agreeing.
TEST_F(WizardNavigationTest, FailedStepIntoPageThreeKeepsPageTwo) {
    std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
    // At X 189 the nudge cannot move the scroll bar, so page 1 draws nothing and the snapshot is
    // the blank canvas while the fitted picture never came: the mix runs out of rows.
    writeFileBytes(settingsFile(), "[settings]\r\nxfs=189\r\n");
    start();
    load(folder.file("missing.bmp"));
    ASSERT_EQ(dialogs.errors().size(), 1U);
    next();
    next();
    next();
    ASSERT_EQ(dialogs.errors().size(), 2U);
    EXPECT_EQ(dialogs.errors()[1].text, "Scan line index out of range.");
    expectPage(2, "Exit");
}

} // namespace
} // namespace velmora::testing
