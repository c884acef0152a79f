#include "platform/program_version.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

using MainFormTest = WizardTest;

TEST_F(MainFormTest, FirstFormCreatedIsTheDoubleBufferedMainWindow) {
    createWindows();
    EXPECT_EQ(application->MainForm(), Form1);
    EXPECT_TRUE(Form1->doubleBuffered());
    EXPECT_EQ(Form1->caption(), "Velmora (VMR) v.1.1");
    EXPECT_EQ(Form1->windowState(), WindowState::Maximized);
    EXPECT_FALSE(Form2->visible());
    EXPECT_FALSE(Form3->visible());
}

// The information box's first line names the version the build was given, in the box's own words.
TEST_F(MainFormTest, InformationBoxNamesTheProgramsVersion) {
    createWindows();
    ASSERT_FALSE(Form3->Memo1->lines().empty());
    EXPECT_EQ(Form3->Memo1->lines().front(), "Velmora (VMR) version " + std::string(kProgramVersion));
}

TEST_F(MainFormTest, RunShowsTheMainWindowAndItsActivationShowsTheWizardOnTheBlankCanvas) {
    start();
    EXPECT_TRUE(Form1->visible());
    EXPECT_TRUE(Form2->modal());
    EXPECT_EQ(slotBitmap(*Form1->mainpic), solidBitmap(800, 600, kBlankColour));
    EXPECT_TRUE(Form1->ktlwpic->transparent());
    EXPECT_FALSE(Form1->mainpic->transparent());
}

// Without the blank stock picture, the canvas drawn on while the wizard is being shown (a stored
// logo position that differs from the layout's redraws the logos) is a new white bitmap of the
// main window's client area, as the maximized window has reported it by then.
TEST_F(MainFormTest, MissingBlankStockPictureLeavesAWhiteCanvasOfTheMaximizedClientArea) {
    std::filesystem::remove(dataFolder() + "/empty_pic.bmp");
    std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
    writeFileBytes(settingsFile(), "[settings]\r\nxfs=93\r\n");
    createWindows();
    Form1->setClientSize(1280, 1005);

    application->Run();

    ASSERT_EQ(dialogs.errors().size(), 1U);
    const Bitmap& canvas = slotBitmap(*Form1->mainpic);
    EXPECT_EQ(canvas.width(), 1280);
    EXPECT_EQ(canvas.height(), 1005);
    EXPECT_EQ(canvasPixel(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(canvasPixel(1279, 1004), (Rgb{255, 255, 255}));
}

TEST_F(MainFormTest, StockPicturesAreHeldAt24BitsAndLogosAreTransparent) {
    start();
    for (const Image* slot : {Form1->mainpic, Form1->empty, Form1->mspic, Form1->mslogo})
        EXPECT_EQ(slotBitmap(*slot).pixelFormat(), PixelFormat::pf24bit) << slot->name();
    EXPECT_TRUE(slotBitmap(*Form1->mspic).transparent());
    EXPECT_TRUE(slotBitmap(*Form1->mslogo).transparent());
    EXPECT_FALSE(slotBitmap(*Form1->mainpic).transparent());
}

TEST_F(MainFormTest, ErrorReportAddsAFullStopOnlyAfterLettersAndDigits) {
    createWindows();
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot open file x.bmp", "Cannot open file x.bmp."},
        {"Stream read error", "Stream read error."},
        {"Unknown picture file extension (.jpg)", "Unknown picture file extension (.jpg)"},
        {"Done!", "Done!"},
        {"Why?", "Why?."},
        {"Ends in 7", "Ends in 7."},
        {"", ""},
    };
    for (const auto& [messageText, shown] : cases) {
        const char* message = messageText;
        application->dispatch([message] { throw std::runtime_error(message); });
        EXPECT_EQ(dialogs.errors().back().text, shown);
        EXPECT_EQ(dialogs.errors().back().caption, "Velmora");
    }
}

} // namespace
} // namespace velmora::testing
