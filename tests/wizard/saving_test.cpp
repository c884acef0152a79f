#include "wizard/wizard_fixture.h"

#include "platform/graphics/bmp_writer.h"

#include <cstring>

namespace velmora::testing {
namespace {

class SavingTest : public WizardTest {
protected:
    void goToSavePage() {
        startWithPicture();
        next();
        next();
        next();
    }
    void save(const std::optional<std::string>& choice) {
        dialogs.queueSave(choice);
        application->dispatch([] { Form2->Button4->userClick(); });
    }
};

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(SplashScreenFileNameTest, AddsTheExtensionUnlessTheNameEndsInExactlyDotBmp) {
    const std::pair<const char*, const char*> cases[] = {
        {"/fs2002/UIRES/dlgsplash.bmp", "/fs2002/UIRES/dlgsplash.bmp"},
        {"/fs2002/UIRES/SplashScreens/sunset", "/fs2002/UIRES/SplashScreens/sunset.bmp"},
        {"/pics/sunset.BMP", "/pics/sunset.BMP.bmp"},
        {"/pics/sunset.Bmp", "/pics/sunset.Bmp.bmp"},
        {"/pics/sunset.bmp.txt", "/pics/sunset.bmp.txt.bmp"},
        {"bmp", "bmp.bmp"},
        {".bmp", ".bmp"},
    };
    for (const auto& [chosen, saved] : cases) EXPECT_EQ(splashScreenFileName(chosen), saved) << chosen;
}

TEST_F(SavingTest, SavedFileIsTheCanvasIn555BottomUp) {
    goToSavePage();
    const Bitmap finished = slotBitmap(*Form1->mainpic);
    save(folder.file("splash"));

    const std::string file = readFileBytes(folder.file("splash.bmp"));
    ASSERT_EQ(file.size(), 960054U);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(le32(file, 2), 960054U);
    EXPECT_EQ(le32(file, 10), 54U);
    EXPECT_EQ(le32(file, 14), 40U);
    EXPECT_EQ(le32(file, 30), 0U); // no bit masks
    const auto reduced = [](Rgb c) {
        return std::uint16_t((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3);
    };
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::memcpy(&first, file.data() + 54, 2);
    std::memcpy(&last, file.data() + file.size() - 2, 2);
    EXPECT_EQ(first, reduced(finished.colourAt(0, 599)));
    EXPECT_EQ(last, reduced(finished.colourAt(799, 0)));

    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_EQ(dialogs.messages()[0].caption, "Velmora");
    EXPECT_EQ(dialogs.messages()[0].text, "SplashScreen saved at " + folder.file("splash.bmp"));
    EXPECT_EQ(Form2->SaveDialog1.initialDir(), folder.file("splash.bmp"));
    EXPECT_EQ(dialogs.saveRequests()[0].title, "Save SplashScreen:");
    EXPECT_EQ(dialogs.saveRequests()[0].filter, "Bitmaps (*.bmp)|*.bmp");
}

TEST_F(SavingTest, SavingTwiceWritesTheSameFileAndReplacesWithoutAQuestion) {
    goToSavePage();
    save(folder.file("one.bmp"));
    writeFileBytes(folder.file("two.bmp"), "an older splash screen");
    save(folder.file("two.bmp"));
    EXPECT_EQ(readFileBytes(folder.file("one.bmp")), readFileBytes(folder.file("two.bmp")));
    EXPECT_TRUE(dialogs.questions().empty());
    EXPECT_EQ(dialogs.saveRequests()[1].initialDir, folder.file("one.bmp"));
}

TEST_F(SavingTest, CancelWritesNothingButLeavesTheCanvasReduced) {
    goToSavePage();
    const auto entries = [this] {
        return std::distance(std::filesystem::directory_iterator(folder.path()), {});
    };
    const auto before = entries();
    save(std::nullopt);
    EXPECT_EQ(slotBitmap(*Form1->mainpic).pixelFormat(), PixelFormat::pf15bit);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(entries(), before);
}

TEST_F(SavingTest, UncreatableFileIsReportedAndChangesNothing) {
    goToSavePage();
    std::filesystem::create_directory(folder.file("taken.bmp"));
    for (const std::string& name : {folder.file("taken.bmp"), folder.file("no/such/folder/splash.bmp")}) {
        save(name);
        ASSERT_FALSE(dialogs.errors().empty());
        EXPECT_EQ(dialogs.errors().back().text, "Cannot create file " + name + ".");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.bmp")));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Form2->SaveDialog1.initialDir(), "");
}

TEST_F(SavingTest, EmptyCanvasGivesAnEmptyFileAndTheMessage) {
    std::filesystem::remove(dataFolder() + "/empty_pic.bmp");
    start();
    ASSERT_EQ(dialogs.errors().size(), 1U);
    load(userPicture);
    next();
    next();
    next();
    save(folder.file("empty.bmp"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("empty.bmp")));
    EXPECT_EQ(std::filesystem::file_size(folder.file("empty.bmp")), 0U);
    EXPECT_EQ(dialogs.messages().size(), 1U);
}

} // namespace
} // namespace velmora::testing
