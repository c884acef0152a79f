#include "wizard/wizard_fixture.h"

#include "support/setup_entry_windows.h"

namespace velmora::testing {
namespace {

// The whole way under Wine: the setup's registry entry written into the test's prefix, found by
// the real search, and the first save dialog starting in UIRES with dlgsplash.bmp proposed.
TEST_F(WizardTest, FirstSaveDialogStartsWhereTheSetupsRegistryEntrySays) {
    const std::string installation = folder.file("FS2002");
    const std::string uires = joinPath(installation, "UIRES");
    std::filesystem::create_directories(pathFromUtf8(uires));
    writeFileBytes(joinPath(uires, "dlgsplash.bmp"), "the simulator's own");
    const SetupEntry entry(installation);
    createWindows();
    Form2->setPaths({dataFolder(), settingsFile(), picturesFolder(), [] { return findSimulatorFolder(); }});
    application->Run();
    load(userPicture);
    next();
    next();
    next();
    EXPECT_TRUE(Form2->simfolder->caption().starts_with("Simulator folder found:\n"))
        << Form2->simfolder->caption();
    dialogs.queueSave(std::nullopt);
    application->dispatch([] { Form2->Button4->userClick(); });
    ASSERT_EQ(dialogs.saveRequests().size(), 1U);
    EXPECT_EQ(dialogs.saveRequests()[0].initialDir, joinPath(uires, "dlgsplash.bmp"));
}

} // namespace
} // namespace velmora::testing
