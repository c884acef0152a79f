#include "platform/ini/ini_file.h"
#include "platform/platform_error.h"
#include "support/child_process_posix.h"
#include "support/file_cases_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

const std::string kStored = "[settings]\r\nxfs=120\r\n";

// The settings file as the unprivileged user may find it.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    SettingsFileOnDisk() { std::filesystem::permissions(folder.path(), std::filesystem::perms(0755)); }

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, to make the files of the cases and drop to " << kNobody;
    }

    // Writes one key as the unprivileged user; "written" or the message.
    [[nodiscard]] std::string writeAsNobody() const {
        return inChildProcess([&] {
            if (std::string failure = becomeNobody(); !failure.empty()) return failure;
            try {
                IniFile(settingsFile, "KTLW-VMR.cfg").WriteInteger("settings", "xfs", 92);
                return std::string("written");
            } catch (const PlatformError& error) {
                return std::string(error.what());
            }
        });
    }

    TemporaryFolder folder;
    const std::string configFolder = folder.file("velmora");
    const std::string settingsFile = configFolder + "/KTLW-VMR.cfg";
};

TEST_F(SettingsFileOnDisk, ReadOnlyFileGivesTheMessageAndStaysAsItWas) {
    makeFolder(configFolder, 0755, kNobody, kNobody);
    makeFile(settingsFile, kStored, 0444, kNobody, kNobody);

    EXPECT_EQ(writeAsNobody(), "Unable to write to KTLW-VMR.cfg");

    EXPECT_EQ(readFileBytes(settingsFile), kStored);
    EXPECT_EQ(namesIn(configFolder), std::vector<std::string>{"KTLW-VMR.cfg"});
}

// The folder may be the administrator's; the file the user's own. Refusing it would leave the
// wizard unable to close.
TEST_F(SettingsFileOnDisk, WritableFileInAFolderThatRefusesNewFilesIsWritten) {
    makeFolder(configFolder, 0755);
    makeFile(settingsFile, kStored, 0600, kNobody, kNobody);

    EXPECT_EQ(writeAsNobody(), "written");

    EXPECT_EQ(readFileBytes(settingsFile), "[settings]\r\nxfs=92\r\n");
    EXPECT_EQ(statusOf(settingsFile).st_mode & 07777, 0600U);
    EXPECT_EQ(namesIn(configFolder), std::vector<std::string>{"KTLW-VMR.cfg"});
}

TEST(SettingsFileKinds, LinkedFileIsUpdatedAndStaysALink) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("dotfiles-KTLW-VMR.cfg"), kStored);
    std::filesystem::create_symlink("dotfiles-KTLW-VMR.cfg", folder.file("KTLW-VMR.cfg"));

    IniFile(folder.file("KTLW-VMR.cfg"), "KTLW-VMR.cfg").WriteInteger("settings", "xfs", 92);

    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("KTLW-VMR.cfg")));
    EXPECT_EQ(readFileBytes(folder.file("dotfiles-KTLW-VMR.cfg")), "[settings]\r\nxfs=92\r\n");
}

// Opening a FIFO to read would wait for a writer for ever, and start-up with it.
TEST(SettingsFileKinds, FifoCountsAsAbsentWithoutWaiting) {
    const TemporaryFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("KTLW-VMR.cfg").c_str(), 0644), 0);

    const std::string outcome = inChildProcess(
        [&] {
            const IniFile settings(folder.file("KTLW-VMR.cfg"), "KTLW-VMR.cfg");
            return std::to_string(settings.ReadInteger("settings", "xfs", 91));
        },
        10);

    EXPECT_EQ(outcome, "91");
}

// A device holds no settings to keep: the write goes to it where it is (a node of our own with
// the null device's numbers, so nothing of the machine is at stake).
TEST(SettingsFileKinds, DeviceIsWrittenInPlaceAndReadsAsAbsent) {
    const TemporaryFolder folder;
    const std::string node = folder.file("KTLW-VMR.cfg");
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod is not permitted here";
    IniFile settings(node, "KTLW-VMR.cfg");

    settings.WriteInteger("settings", "xfs", 92);

    EXPECT_TRUE(S_ISCHR(linkStatusOf(node).st_mode));
    EXPECT_EQ(settings.ReadInteger("settings", "xfs", 91), 91);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"KTLW-VMR.cfg"});
}

} // namespace
} // namespace velmora::testing
