#include "wizard/wizard_fixture.h"

#include "support/environment_cases.h"
#include "support/wine_prefix_posix.h"

namespace velmora::testing {
namespace {

// The whole way on Linux: the simulator installed in a Wine prefix by its setup, found by the
// real search, and the first save dialog starting there.
TEST_F(WizardTest, FirstSaveDialogStartsInTheSimulatorFoundInAWinePrefix) {
    const std::string prefix = folder.file("prefix");
    makeWinePrefix(prefix);
    const std::string uires = installSimulator(prefix, {.splashScreens = true});
    createWindows();
    Form2->setPaths({dataFolder(), settingsFile(), picturesFolder(), [prefix] {
                         return findSimulatorFolder(environmentOf({{"WINEPREFIX", prefix}}));
                     }});
    application->Run();
    load(userPicture);
    next();
    next();
    next();
    EXPECT_TRUE(Form2->simfolder->caption().starts_with("Simulator folder found:\n.../"))
        << Form2->simfolder->caption();
    dialogs.queueSave(std::nullopt);
    application->dispatch([] { Form2->Button4->userClick(); });
    ASSERT_EQ(dialogs.saveRequests().size(), 1U);
    EXPECT_EQ(std::filesystem::canonical(dialogs.saveRequests()[0].initialDir), uires + "/SplashScreens");
}

} // namespace
} // namespace velmora::testing
