#include "support/child_process_posix.h"
#include "wizard/wizard_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

// The user's files as an unprivileged user finds them. Root ignores permission bits, so the
// wizard runs as that user in a child process; the files are checked here afterwards.
class ReadOnlyFilesTest : public WizardTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to drop to user " << kNobody;
        WizardTest::SetUp();
        std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
        // Only the folders are opened to the user; each case decides about its own files.
        for (const std::string& path :
             {folder.path().string(), folder.file("config"), folder.file("config/velmora")})
            ::chown(path.c_str(), kNobody, kNobody);
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    }

    // Runs the steps in the wizard as the unprivileged user; the error boxes it showed, one per line.
    std::string errorsAsNobody(const std::function<void()>& steps) {
        return inChildProcess([&] {
            if (std::string failure = becomeNobody(); !failure.empty()) return failure;
            steps();
            std::string shown;
            for (const auto& error : dialogs.errors()) shown += error.text + "\n";
            return shown;
        });
    }

    static void makeReadOnly(const std::string& name) {
        ::chown(name.c_str(), kNobody, kNobody);
        ::chmod(name.c_str(), 0444);
    }
};

TEST_F(ReadOnlyFilesTest, ReadOnlySplashScreenIsReportedAndKept) {
    const std::string target = folder.file("dlgsplash.bmp");
    writeFileBytes(target, "the simulator's own splash screen");
    makeReadOnly(target);

    const std::string errors = errorsAsNobody([&] {
        startWithPicture();
        next();
        next();
        next();
        dialogs.queueSave(target);
        application->dispatch([] { Form2->Button4->userClick(); });
    });

    EXPECT_EQ(errors, "Cannot create file " + target + ".\n");
    EXPECT_EQ(readFileBytes(target), "the simulator's own splash screen");
}

TEST_F(ReadOnlyFilesTest, ReadOnlySettingsFileIsReportedAndKept) {
    const std::string stored = "[settings]\r\nxfs=100\r\n";
    writeFileBytes(settingsFile(), stored);
    makeReadOnly(settingsFile());

    const std::string errors = errorsAsNobody([&] {
        start();
        closeWizard();
    });

    EXPECT_EQ(errors, "Unable to write to KTLW-VMR.cfg.\n");
    EXPECT_EQ(readFileBytes(settingsFile()), stored);
    EXPECT_EQ(namesIn(folder.file("config/velmora")), std::vector<std::string>{"KTLW-VMR.cfg"});
}

} // namespace
} // namespace velmora::testing
