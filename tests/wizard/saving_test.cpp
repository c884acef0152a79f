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
    // As goToSavePage, on a machine where the simulator is installed in installation.
    void goToSavePageWithSimulatorIn(const std::string& installation) {
        createWindows();
        Form2->setPaths({dataFolder(), settingsFile(), picturesFolder(),
                         [installation] { return simulatorFolderIn(installation); }});
        application->Run();
        load(userPicture);
        next();
        next();
        next();
    }
    // An installation as the simulator's setup leaves it; returns its UIRES folder.
    std::string installSimulator(bool splashScreens) {
        const std::string uires = joinPath(folder.file("FS2002"), "UIRES");
        std::filesystem::create_directories(pathFromUtf8(uires));
        writeFileBytes(joinPath(uires, "dlgsplash.bmp"), kSimulatorSplash);
        if (splashScreens) std::filesystem::create_directory(pathFromUtf8(joinPath(uires, "SplashScreens")));
        return uires;
    }
    static constexpr const char* kSimulatorSplash = "the simulator's own splash screen";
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

TEST_F(SavingTest, FirstSaveStartsInTheSimulatorsFolder) {
    struct Case {
        const char* description;
        bool installed;
        bool splashScreens;
    };
    const Case cases[] = {
        {"randomizer installed", true, true},
        {"simulator alone", true, false},
        {"no simulator", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        application.reset();
        std::filesystem::remove_all(pathFromUtf8(folder.file("FS2002")));
        const std::string uires = c.installed ? installSimulator(c.splashScreens) : "";
        goToSavePageWithSimulatorIn(folder.file("FS2002"));

        const std::string expectedStart = !c.installed      ? ""
                                          : c.splashScreens ? joinPath(uires, "SplashScreens")
                                                            : joinPath(uires, "dlgsplash.bmp");
        if (c.installed)
            EXPECT_TRUE(Form2->simfolder->caption().starts_with("Simulator folder found:\n"));
        else
            EXPECT_EQ(Form2->simfolder->caption(),
                      "The simulator's folder was not found.\nChoose it when you save.");
        save(std::nullopt);
        EXPECT_EQ(dialogs.saveRequests().back().initialDir, expectedStart);
        // Cancelled: the settings still hold no saved file.
        EXPECT_EQ(Form2->SaveDialog1.initialDir(), "");
    }
}

TEST_F(SavingTest, FolderLabelShowsTheEndOfALongFolder) {
    const std::string uires = installSimulator(true);
    goToSavePageWithSimulatorIn(folder.file("FS2002"));
    const std::string caption = Form2->simfolder->caption();
    const std::string shown = caption.substr(caption.find('\n') + 1);
    EXPECT_LE(shown.size(), 44U);
    EXPECT_TRUE(joinPath(uires, "SplashScreens").ends_with(shown.substr(shown.starts_with("...") ? 3 : 0)))
        << shown;
}

TEST_F(SavingTest, SavedFileInTheSettingsWinsOverTheSimulatorsFolder) {
    const std::string uires = installSimulator(true);
    goToSavePageWithSimulatorIn(folder.file("FS2002"));
    save(folder.file("mine.bmp"));
    save(std::nullopt);
    EXPECT_EQ(dialogs.saveRequests()[0].initialDir, joinPath(uires, "SplashScreens"));
    EXPECT_EQ(dialogs.saveRequests()[1].initialDir, folder.file("mine.bmp"));
}

TEST_F(SavingTest, SimulatorsOwnSplashIsKeptOnceBeforeTheFirstSaveReplacesIt) {
    const std::string uires = installSimulator(false);
    const std::string splash = joinPath(uires, "dlgsplash.bmp");
    const std::string kept = joinPath(uires, "dlgsplash-original.bmp");
    goToSavePageWithSimulatorIn(folder.file("FS2002"));

    save(splash);
    EXPECT_EQ(readFileBytes(kept), kSimulatorSplash);
    const std::string firstSave = readFileBytes(splash);
    EXPECT_EQ(firstSave.size(), 960054U);

    // A second save, with another picture in the file already: what was kept stays.
    back();
    application->dispatch([] { Form2->ScrollBar1->userLineRight(); });
    next();
    save(splash);
    EXPECT_EQ(readFileBytes(kept), kSimulatorSplash);
    EXPECT_NE(readFileBytes(splash), firstSave);
    EXPECT_TRUE(dialogs.errors().empty());
}

TEST_F(SavingTest, OnlyTheSplashInAFolderNamedUiresIsKept) {
    struct Case {
        const char* description;
        std::string folderName;
        std::string fileName;
        bool kept;
    };
    const Case cases[] = {
        {"other letter case", "uires", "DlgSplash.bmp", true},
        {"another folder", "pictures", "dlgsplash.bmp", false},
        {"another file", "UIRES", "splash.bmp", false},
    };
    goToSavePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string target = joinPath(folder.file(c.folderName), c.fileName);
        std::filesystem::create_directories(pathFromUtf8(folder.file(c.folderName)));
        writeFileBytes(target, kSimulatorSplash);
        save(target);
        const std::string kept = joinPath(folder.file(c.folderName), "dlgsplash-original.bmp");
        EXPECT_EQ(std::filesystem::exists(pathFromUtf8(kept)), c.kept);
        std::filesystem::remove_all(pathFromUtf8(folder.file(c.folderName)));
    }
    EXPECT_TRUE(dialogs.errors().empty());
}

TEST_F(SavingTest, AnExistingKeptSplashIsNeverReplaced) {
    const std::string uires = installSimulator(false);
    const std::string kept = joinPath(uires, "dlgsplash-original.bmp");
    writeFileBytes(kept, "kept by an earlier version");
    goToSavePageWithSimulatorIn(folder.file("FS2002"));
    save(joinPath(uires, "dlgsplash.bmp"));
    EXPECT_EQ(readFileBytes(kept), "kept by an earlier version");
    EXPECT_EQ(readFileBytes(joinPath(uires, "dlgsplash.bmp")).size(), 960054U);
}

} // namespace
} // namespace velmora::testing
