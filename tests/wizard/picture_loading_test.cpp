#include "platform/graphics/picture.h"
#include "support/case_names.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

using PictureLoadingTest = WizardTest;

struct FitCase {
    const char* description;
    int width;
    int height;
    int left; // where the picture's top-left corner lands
    int top;
};

class CentringTest : public WizardTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CentringTest, PictureUpTo800x600IsCentredAtItsNaturalSize) {
    const FitCase& c = GetParam();
    const Bitmap picture = patternBitmap(c.width, c.height);
    writeBmpFile(userPicture, picture);
    startWithPicture();

    EXPECT_TRUE(dialogs.questions().empty());
    EXPECT_EQ(canvasPixel(c.left, c.top), picture.colourAt(0, 0));
    EXPECT_EQ(canvasPixel(c.left + c.width - 1, c.top + c.height - 1),
              picture.colourAt(c.width - 1, c.height - 1));
    if (c.left > 0) {
        EXPECT_EQ(canvasPixel(c.left - 1, c.top), kBlankColour);
    }
    if (c.top > 0) {
        EXPECT_EQ(canvasPixel(c.left, c.top - 1), kBlankColour);
    }
    EXPECT_EQ(slotBitmap(*Form1->loadpic), slotBitmap(*Form1->mainpic));
    EXPECT_EQ(slotBitmap(*Form1->ablage), slotBitmap(*Form1->mainpic));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CentringTest,
                         ::testing::Values(FitCase{"Vga", 640, 480, 80, 60},
                                           FitCase{"OddDifferences", 641, 481, 79, 59},
                                           FitCase{"ExactCanvas", 800, 600, 0, 0},
                                           FitCase{"FullHeight", 300, 600, 250, 0}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(PictureLoadingTest, LargerPictureAsksAndStretchesOnYes) {
    // Each row of a 300-row picture is drawn twice in 600 rows; 1024 columns thin out to 800.
    const Bitmap picture = patternBitmap(1024, 300);
    writeBmpFile(userPicture, picture);
    dialogs.queueAnswer(ModalResult::Yes);
    startWithPicture();

    ASSERT_EQ(dialogs.questions().size(), 1U);
    EXPECT_EQ(dialogs.questions()[0].caption, "Confirm");
    EXPECT_EQ(dialogs.questions()[0].text, "Picture size > 800x600 ! Do you want to stretch it?");
    for (int y : {0, 1, 2, 599})
        for (int x : {0, 1, 799}) EXPECT_EQ(canvasPixel(x, y), picture.colourAt(x * 1024 / 800, y / 2));
}

TEST_F(PictureLoadingTest, RefusedStretchLeavesTheBlankCanvasInAllThreeSlots) {
    for (ModalResult answer : {ModalResult::No, ModalResult::Cancel}) {
        for (auto [width, height] : {std::pair{801, 600}, std::pair{800, 601}}) {
            writeBmpFile(userPicture, patternBitmap(width, height));
            dialogs.queueAnswer(answer);
            startWithPicture();
            EXPECT_EQ(canvasPixel(400, 300), kBlankColour);
            EXPECT_EQ(slotBitmap(*Form1->loadpic), slotBitmap(*Form1->empty));
            EXPECT_EQ(slotBitmap(*Form1->ablage), slotBitmap(*Form1->empty));
            EXPECT_TRUE(Form2->Button2->enabled());
            application.reset();
        }
    }
}

TEST_F(PictureLoadingTest, CancelledDialogShowsTheBlankCanvasAndKeepsTheEarlierPicture) {
    startWithPicture();
    const Bitmap fitted = slotBitmap(*Form1->loadpic);
    dialogs.queueOpen(std::nullopt);
    application->dispatch([] { Form2->Button7->userClick(); });
    EXPECT_EQ(canvasPixel(100, 100), kBlankColour);
    EXPECT_EQ(slotBitmap(*Form1->loadpic), fitted);
    EXPECT_EQ(slotBitmap(*Form1->ablage), fitted);
    EXPECT_EQ(Form2->Edit1->text(), userPicture);
    EXPECT_TRUE(Form2->Button2->enabled());
}

TEST_F(PictureLoadingTest, DialogStartsAtTheLastChosenFile) {
    startWithPicture();
    EXPECT_EQ(dialogs.openRequests()[0].title, "Load Picture:");
    EXPECT_EQ(dialogs.openRequests()[0].filter,
              "Bitmaps (*.bmp)|*.bmp|All pictures "
              "(*.bmp;*.png;*.jpg;*.jpeg;*.webp)|*.bmp;*.png;*.jpg;*.jpeg;*.webp");
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), userPicture);
    load(userPicture);
    EXPECT_EQ(dialogs.openRequests()[1].initialDir, userPicture);
}

struct FailedLoadCase {
    const char* description;
    const char* fileName; // in the test's folder
    const char* content;  // nullptr: the file does not exist
    const char* message;  // after the folder's path where it names the file
};

class FailedLoadTest : public WizardTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, ReadingErrorLeavesBlankCanvasEnabledNextAndTheOldSlots) {
    const FailedLoadCase& c = GetParam();
    const std::string fileName = folder.file(c.fileName);
    if (c.content != nullptr) writeFileBytes(fileName, c.content);
    startWithPicture();
    const Bitmap fitted = slotBitmap(*Form1->loadpic);

    load(fileName);
    ASSERT_EQ(dialogs.errors().size(), 1U);
    const std::string expected = std::string(c.message).find("%s") == std::string::npos
                                     ? std::string(c.message)
                                     : "Cannot open file " + fileName + ".";
    EXPECT_EQ(dialogs.errors()[0].text, expected);
    EXPECT_EQ(Form2->Edit1->text(), fileName);
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), fileName);
    EXPECT_TRUE(Form2->Button2->enabled());
    EXPECT_EQ(canvasPixel(400, 300), kBlankColour);
    EXPECT_EQ(slotBitmap(*Form1->loadpic), fitted);
    EXPECT_EQ(CurrentStep, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoadTest,
    ::testing::Values(
        FailedLoadCase{"UnknownExtension", "picture.dat", "BM", "Unknown picture file extension (.dat)"},
        FailedLoadCase{"NoExtension", "picture", "BM", "Unknown picture file extension (.)"},
        FailedLoadCase{"Missing", "missing.bmp", nullptr, "%s"},
        FailedLoadCase{"NotABitmap", "text.bmp", "hello, world, in plain text", "Bitmap image is not valid."},
        FailedLoadCase{"CutInTheHeader", "cut.BMP", "BM\x10\x00", "Stream read error."},
        FailedLoadCase{"UnknownPictureKind", "picture.gif", "GIF89a",
                       "Unknown picture file extension (.gif)"},
        FailedLoadCase{"NotAPng", "text.png", "hello, world, in plain text", "Bitmap image is not valid."},
        FailedLoadCase{"NotAJpeg", "text.JPEG", "\xFF\xD8 and then nothing", "Bitmap image is not valid."}),
    [](const auto& info) { return std::string(info.param.description); });

// PNG and JPEG pictures go exactly the way a BMP goes: the same fitting of the same pixels.
class PngAndJpegLoadTest : public WizardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PngAndJpegLoadTest, FitLikeTheBmpOfTheirPixels) {
    const std::string picture = fixturePicture(GetParam());
    Picture decoded;
    decoded.loadFromFile(picture);
    const std::string sameAsBmp = folder.file("same.bmp");
    writeBmpFile(sameAsBmp, *decoded.bitmapIfAny());
    start();

    load(sameAsBmp);
    const Bitmap fromBmp = slotBitmap(*Form1->loadpic);
    load(picture);

    EXPECT_TRUE(dialogs.errors().empty());
    EXPECT_EQ(slotBitmap(*Form1->loadpic), fromBmp);
    EXPECT_EQ(slotBitmap(*Form1->ablage), fromBmp);
    const int right = (800 - decoded.width()) / 2 + decoded.width() - 1;
    const int bottom = (600 - decoded.height()) / 2 + decoded.height() - 1;
    EXPECT_EQ(canvasPixel(right, bottom),
              decoded.bitmapIfAny()->colourAt(decoded.width() - 1, decoded.height() - 1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngAndJpegLoadTest, ::testing::Values("rgba8.png", "colour420.jpg"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_F(PictureLoadingTest, EmptyBmpOrIconEndsAsTheBlankCanvasWithoutMessage) {
    for (const char* name : {"empty.bmp", "icon.ico"}) {
        writeFileBytes(folder.file(name), "");
        startWithPicture();
        load(folder.file(name));
        EXPECT_TRUE(dialogs.errors().empty()) << name;
        EXPECT_EQ(slotBitmap(*Form1->loadpic), slotBitmap(*Form1->empty)) << name;
        application.reset();
    }
}

TEST_F(PictureLoadingTest, ChoosingTheSameFileAgainReadsItAgainWithoutAChangeEvent) {
    startWithPicture();
    int changes = 0;
    Form2->Edit1->OnChange = [&changes](Control&) { ++changes; };
    writeBmpFile(userPicture, patternBitmap(100, 100));
    load(userPicture);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(canvasPixel(350, 250), patternBitmap(100, 100).colourAt(0, 0));
}

} // namespace
} // namespace velmora::testing
