// batch on Windows, where names fold letter case, paths outgrow 260 characters and some names
// stand for devices.

#include "cli/batch_fixture.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The "\\?\" form of a full name, which Windows takes at any length.
std::string longForm(const std::string& fullName) { return "\\\\?\\" + fullName; }

std::wstring wide(const std::string& utf8) { return windows::toWide(utf8).value(); }

const std::string kFixtures = std::string(VELMORA_TEST_DATA_DIR) + "/pictures/";

// Letters alike but for their case, given different extensions so that both can be in one
// folder: each pair makes one output name, which the first by name takes.
TEST_F(BatchTest, NamesThatFoldToOneOutputMakeOneFileWithOrWithoutOverwrite) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--overwrite"}}) {
        fs::remove_all(inFolder());
        fs::remove_all(outFolder());
        fs::create_directories(inFolder());
        addPicture("\u00c9.bmp", 64, 48);
        fs::copy_file(wide(kFixtures + "colour420.jpg"), wide(input("\u00e9.jpg")));
        fs::copy_file(wide(kFixtures + "rgb8.png"), wide(input("A.png")));
        addPicture("a.bmp", 64, 48);

        const CliRun run = batch(options);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find("a.bmp: " + output("a.bmp") + " is already the output of A.png"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(
            run.errors.find("\u00e9.jpg: " + output("\u00e9.bmp") + " is already the output of \u00c9.bmp"),
            std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("made 2 of 4 splash screens, 2 failed"), std::string::npos) << run.errors;
        EXPECT_EQ(namesIn(outFolder()), (std::vector<std::string>{"A.bmp", "\u00c9.bmp"}));
        EXPECT_TRUE(readFileBytes(output("\u00c9.bmp")) == composed("\u00c9.bmp", {}));
    }
}

TEST_F(BatchTest, InputFolderLongerThan260CharactersWorksInBothSpellings) {
    std::string longFolder = inFolder();
    while (longFolder.size() < 300) longFolder += "\\" + std::string(60, 'd');
    ASSERT_TRUE(fs::create_directories(wide(longForm(longFolder))));
    writeBmpFile(longForm(longFolder + "\\photo.bmp"), patternBitmap(64, 48));
    for (const std::string& spelling : {longFolder, longForm(longFolder)}) {
        fs::remove_all(outFolder());
        const CliRun run = runCli({"batch", spelling, outFolder(), "--data", dataFolder()});
        EXPECT_EQ(run.exitCode, 0) << spelling.size() << " characters: " << run.errors;
        EXPECT_NE(run.errors.find("made 1 of 1 splash screens"), std::string::npos) << run.errors;
        EXPECT_EQ(namesIn(outFolder()), std::vector<std::string>{"photo.bmp"});
    }
}

TEST_F(BatchTest, PicturesNamedLikeDevicesAreReportedNotPassedOver) {
    addPicture("a.bmp", 64, 48);
    const std::vector<std::string> deviceNames{"aux.png", "com1.png", "con.png", "lpt1.png", "nul.jpg"};
    for (const std::string& name : deviceNames) {
        // A picture renamed through the "\\?\" form, the only one that reaches a file of such a
        // name: opening the name (even so) can open the device itself and wait on it.
        writeBmpFile(input("plain.bmp"), patternBitmap(64, 48));
        if (::MoveFileW(wide(longForm(input("plain.bmp"))).c_str(), wide(longForm(input(name))).c_str()) == 0)
            GTEST_SKIP() << "this system makes no file named " << name;
    }
    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    for (const std::string& name : deviceNames)
        EXPECT_NE(run.errors.find(name + ": " + input(name) + " is a device or another special file"),
                  std::string::npos)
            << run.errors;
    EXPECT_NE(run.errors.find("made 1 of 6 splash screens, 5 failed"), std::string::npos) << run.errors;
    // Removed through the "\\?\" form too, before the folder is: by their plain names they are
    // the devices.
    for (const std::string& name : deviceNames) ::DeleteFileW(wide(longForm(input(name))).c_str());
}

} // namespace
} // namespace velmora::testing
