#include "cli/cli_runner.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// The command the wizard runs with administrator rights: the same bytes, written as a save is,
// and the simulator's own splash screen kept the first time.
TEST(PlaceCommand, WritesTheBytesUnchangedAndKeepsTheSimulatorsSplashOnce) {
    const TemporaryFolder folder;
    const std::string uires = folder.file("UIRES");
    std::filesystem::create_directory(pathFromUtf8(uires));
    const std::string splash = folder.file("UIRES/dlgsplash.bmp");
    const std::string kept = folder.file("UIRES/dlgsplash-original.bmp");
    writeFileBytes(splash, "the simulator's own");
    std::string bytes = "BM";
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
    writeFileBytes(folder.file("new.bmp"), bytes);

    const CliRun first = runCli({"place", folder.file("new.bmp"), splash});
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(readFileBytes(splash), bytes);
    EXPECT_EQ(readFileBytes(kept), "the simulator's own");

    writeFileBytes(folder.file("newer.bmp"), "BM newer");
    EXPECT_EQ(runCli({"place", folder.file("newer.bmp"), splash}).exitCode, 0);
    EXPECT_EQ(readFileBytes(splash), "BM newer");
    EXPECT_EQ(readFileBytes(kept), "the simulator's own");
}

TEST(PlaceCommand, FailsWithoutTouchingTheTarget) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("out.bmp"), "old");
    const CliRun missing = runCli({"place", folder.file("none.bmp"), folder.file("out.bmp")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.errors.substr(0, 17), "Cannot open file ");
    EXPECT_EQ(readFileBytes(folder.file("out.bmp")), "old");
    EXPECT_EQ(runCli({"place", folder.file("out.bmp")}).exitCode, 2);
}

} // namespace
} // namespace velmora::testing
