#include "wizard/wizard_fixture.h"

#include "platform/graphics/bmp_writer.h"
#include "platform/system/file_system_windows_testing.h"
#include "platform/system/wide_text_windows.h"

namespace velmora::testing {
namespace {

// The Windows name of the command-line tool the build made (a Linux path, which Wine shows as
// drive Z:).
std::wstring commandLineTool() {
    std::string name = VELMORA_CLI_PATH;
    if (name.starts_with('/')) name = "Z:" + name;
    for (char& c : name)
        if (c == '/') c = '\\';
    return *windows::toWide(name);
}

// Saves into a folder refused as Program Files refuses a user without administrator rights
// (Wine refuses nobody, so the refusal is made at the file-system seam); the elevated copy runs
// outside this process, where nothing is refused.
class ElevatedSaveTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        windows::elevatedProgramForTesting(commandLineTool());
        startWithPicture();
        next();
        next();
        next();
        std::filesystem::create_directories(pathFromUtf8(folder.file("FS2002\\UIRES")));
        writeFileBytes(splash(), "the simulator's own splash screen");
        windows::refuseWritesForTesting(true);
    }
    void TearDown() override {
        windows::refuseWritesForTesting(false);
        windows::elevatedProgramForTesting(L"");
        WizardTest::TearDown();
    }
    void saveAnswering(ModalResult answer) {
        dialogs.queueAnswer(answer);
        dialogs.queueSave(splash());
        application->dispatch([] { Form2->Button4->userClick(); });
    }
    [[nodiscard]] std::string splash() const { return folder.file("FS2002\\UIRES\\dlgsplash.bmp"); }
    [[nodiscard]] std::string kept() const { return folder.file("FS2002\\UIRES\\dlgsplash-original.bmp"); }
};

TEST_F(ElevatedSaveTest, AcceptingSavesWithAdministratorRights) {
    saveAnswering(ModalResult::Yes);
    ASSERT_EQ(dialogs.questions().size(), 1U);
    EXPECT_EQ(dialogs.questions()[0].text, "Velmora may not write to " + splash() +
                                               " with your rights.\n\nSave it with administrator rights? "
                                               "Windows will ask you to allow this.");
    EXPECT_TRUE(dialogs.errors().empty());
    const std::vector<std::uint8_t> canvas = encodeBmp(slotBitmap(*Form1->mainpic));
    EXPECT_EQ(readFileBytes(splash()), std::string(canvas.begin(), canvas.end()));
    EXPECT_EQ(readFileBytes(kept()), "the simulator's own splash screen");
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_EQ(dialogs.messages()[0].text, "SplashScreen saved at " + splash());
    EXPECT_EQ(Form2->SaveDialog1.initialDir(), splash());
    EXPECT_EQ(namesIn(pathFromUtf8(folder.file("FS2002\\UIRES"))),
              (std::vector<std::string>{"dlgsplash-original.bmp", "dlgsplash.bmp"}));
}

TEST_F(ElevatedSaveTest, DecliningLeavesEverythingAsItWas) {
    saveAnswering(ModalResult::No);
    EXPECT_EQ(dialogs.questions().size(), 1U);
    EXPECT_EQ(readFileBytes(splash()), "the simulator's own splash screen");
    EXPECT_EQ(namesIn(pathFromUtf8(folder.file("FS2002\\UIRES"))),
              (std::vector<std::string>{"dlgsplash.bmp"}));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(dialogs.errors().empty());
    EXPECT_EQ(Form2->SaveDialog1.initialDir(), "");
}

} // namespace
} // namespace velmora::testing
