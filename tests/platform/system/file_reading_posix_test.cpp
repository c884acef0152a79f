#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "support/child_process_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace velmora {
namespace {

using testing::inChildProcess;
using testing::patternBitmap;
using testing::TemporaryFolder;
using testing::writeBmpFile;
using testing::writeFileBytes;

// What reading the file ends in: its size, or the message of the error. In a child process
// under an alarm, so a read that blocks or runs without bound fails the test instead of hanging
// or exhausting the machine.
std::string readOutcome(const std::string& name, std::uint64_t maxBytes) {
    return inChildProcess(
        [&] {
            try {
                return "read " + std::to_string(readFileUpTo(name, maxBytes).size()) + " bytes";
            } catch (const PlatformError& error) {
                return std::string(error.what());
            }
        },
        10);
}

std::string loadOutcome(const std::string& name) {
    return inChildProcess(
        [&] {
            try {
                Picture picture;
                picture.loadFromFile(name);
                return "loaded " + std::to_string(picture.width()) + " x " + std::to_string(picture.height());
            } catch (const PlatformError& error) {
                return std::string(error.what());
            }
        },
        10);
}

// Something that is no regular file, in place of a picture or the settings file.
struct NonRegularCase {
    const char* name;
    const char* fileName;
    const char* linkedTo; // nullptr: a FIFO is made under fileName itself
};

void PrintTo(const NonRegularCase& c, std::ostream* out) { *out << c.name; }

class NonRegularFile : public ::testing::TestWithParam<NonRegularCase> {
protected:
    void SetUp() override {
        if (GetParam().linkedTo)
            std::filesystem::create_symlink(GetParam().linkedTo, path());
        else
            ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    }
    [[nodiscard]] std::string path() const { return folder.file(GetParam().fileName); }

    TemporaryFolder folder;
};

// A FIFO would block the opening for ever; a device would feed bytes without end.
TEST_P(NonRegularFile, IsRefusedAsAFileThatCannotBeOpened) {
    EXPECT_EQ(readOutcome(path(), 1 << 30), "Cannot open file " + path());
}

TEST_P(NonRegularFile, IsRefusedAsAPicture) { EXPECT_EQ(loadOutcome(path()), "Cannot open file " + path()); }

INSTANTIATE_TEST_SUITE_P(Cases, NonRegularFile,
                         ::testing::Values(NonRegularCase{"Fifo", "x.bmp", nullptr},
                                           NonRegularCase{"LinkToZeroDevice", "zero.bmp", "/dev/zero"},
                                           NonRegularCase{"LinkToRandomDevice", "random.bmp", "/dev/urandom"},
                                           NonRegularCase{"LinkToNullDevice", "null.bmp", "/dev/null"},
                                           NonRegularCase{"LinkToFolder", "folder.bmp", "/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileReading, FifoBehindALinkIsRefused) {
    const TemporaryFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink(folder.file("fifo"), folder.file("KTLW-VMR.cfg"));

    EXPECT_EQ(readOutcome(folder.file("KTLW-VMR.cfg"), 1 << 20),
              "Cannot open file " + folder.file("KTLW-VMR.cfg"));
}

TEST(FileReading, RegularFileBehindALinkIsRead) {
    const TemporaryFolder folder;
    writeBmpFile(folder.file("real.bmp"), patternBitmap(3, 2));
    std::filesystem::create_symlink("real.bmp", folder.file("linked.bmp"));

    EXPECT_EQ(loadOutcome(folder.file("linked.bmp")), "loaded 3 x 2");
}

TEST(FileReading, LongerFileIsReadOnlyUpToTheBound) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("long"), std::string(100'000, 'l'));

    EXPECT_EQ(readOutcome(folder.file("long"), 70'000), "read 70000 bytes");
    EXPECT_EQ(readOutcome(folder.file("long"), 100'001), "read 100000 bytes");
}

} // namespace
} // namespace velmora
