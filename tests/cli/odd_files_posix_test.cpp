#include "cli/cli_runner.h"
#include "platform/graphics/bmp_writer.h"
#include "support/child_process_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using testing::CliRun;
using testing::inChildProcess;
using testing::mountPrivateTmpfs;
using testing::namesIn;
using testing::patternBitmap;
using testing::privateMountsUnavailableReason;
using testing::readFileBytes;
using testing::runCli;
using testing::TemporaryFolder;
using testing::writeBmpFile;

const std::string kStockPictures = std::string(VELMORA_SOURCE_DIR) + "/VMR-data";

// A FIFO given where a picture is read: each command refuses it at once instead of waiting for a
// writer for ever.
struct FifoInputCase {
    const char* name;
    std::vector<std::string> arguments; // "FIFO", "IN" and "OUT" stand for the test's files
};

void PrintTo(const FifoInputCase& c, std::ostream* out) { *out << c.name; }

class FifoInput : public ::testing::TestWithParam<FifoInputCase> {
protected:
    TemporaryFolder folder;
};

TEST_P(FifoInput, IsRefusedAsAFileThatCannotBeOpened) {
    const std::string fifo = folder.file("x.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    writeBmpFile(folder.file("in.bmp"), patternBitmap(8, 6));
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument == "FIFO") argument = fifo;
        if (argument == "IN") argument = folder.file("in.bmp");
        if (argument == "OUT") argument = folder.file("out.bmp");
    }

    const CliRun run = runCli(arguments, 20);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Cannot open file " + fifo + ".\n");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"in.bmp", "x.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FifoInput,
    ::testing::Values(FifoInputCase{"Convert", {"convert", "FIFO", "OUT"}},
                      FifoInputCase{"Compose", {"compose", "FIFO", "OUT", "--data", kStockPictures}},
                      FifoInputCase{"BlendFitted", {"blend", "FIFO", "IN", "OUT", "--opacity", "30"}},
                      FifoInputCase{"BlendSnapshot", {"blend", "IN", "FIFO", "OUT", "--opacity", "30"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard output is a pipe here, as in `velmora-cli convert in.bmp /dev/stdout | viewer`. As
// root a regression would rename a file over the machine's /dev/stdout, so root runs the command
// in a private mount namespace whose /dev is a fresh tmpfs with a /dev/stdout link of our own.
TEST(OddOutputs, StandardOutputTakesTheFile) {
    const bool root = ::geteuid() == 0;
    if (const std::string reason = root ? privateMountsUnavailableReason() : ""; !reason.empty())
        GTEST_SKIP() << "no private mount namespace to keep /dev/stdout safe in: " << reason;
    const TemporaryFolder folder;
    writeBmpFile(folder.file("in.bmp"), patternBitmap(8, 6));
    ASSERT_EQ(runCli({"convert", folder.file("in.bmp"), folder.file("reference.bmp")}).exitCode, 0);
    const std::string reference = readFileBytes(folder.file("reference.bmp"));

    const std::string outcome = inChildProcess([&] {
        if (root) {
            if (std::string failure = mountPrivateTmpfs("/dev", 1 << 20); !failure.empty()) return failure;
            if (::symlink("/proc/self/fd/1", "/dev/stdout") != 0) return std::string("symlink /dev/stdout");
        }
        const CliRun run = runCli({"convert", folder.file("in.bmp"), "/dev/stdout"}, 20);
        return "exit " + std::to_string(run.exitCode) +
               (run.out == reference ? ", the file on the pipe" : ", not the file") +
               (std::filesystem::is_symlink("/dev/stdout") ? ", link kept" : ", link replaced");
    });

    EXPECT_EQ(outcome, "exit 0, the file on the pipe, link kept");
}

// As root a rename would have put a plain file where /dev/null was. The command runs in a private
// mount namespace whose /dev is a fresh tmpfs holding a null node of our own, so a regression
// cannot harm the machine; the machine's own /dev/null is only looked at.
TEST(OddOutputs, DevNullAsRootStaysTheNullDevice) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root could replace /dev/null";
    if (const std::string reason = privateMountsUnavailableReason(); !reason.empty())
        GTEST_SKIP() << "no private mount namespace: " << reason;
    const TemporaryFolder folder;
    writeBmpFile(folder.file("in.bmp"), patternBitmap(8, 6));

    const std::string outcome = inChildProcess([&] {
        if (std::string failure = mountPrivateTmpfs("/dev", 1 << 20); !failure.empty()) return failure;
        if (::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string("mknod /dev/null");
        const CliRun run = runCli({"convert", folder.file("in.bmp"), "/dev/null"}, 20);
        struct stat after {};
        ::lstat("/dev/null", &after);
        const bool stillNull = S_ISCHR(after.st_mode) && after.st_rdev == makedev(1, 3);
        return "exit " + std::to_string(run.exitCode) +
               (stillNull ? ", still the null device" : ", replaced");
    });

    EXPECT_EQ(outcome, "exit 0, still the null device");
    struct stat machineNull {};
    ASSERT_EQ(::lstat("/dev/null", &machineNull), 0);
    EXPECT_TRUE(S_ISCHR(machineNull.st_mode)) << "the machine's /dev/null";
}

} // namespace
} // namespace velmora
