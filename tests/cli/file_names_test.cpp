#include "cli/cli_runner.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/system/file_system.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::asString;
using testing::CliRun;
using testing::namesIn;
using testing::pathFromUtf8;
using testing::patternBitmap;
using testing::readFileBytes;
using testing::runCli;
using testing::TemporaryFolder;
using testing::writeBmpFile;

// Names outside any one ANSI code page (Zoë, 日本) reach the tool intact through its command
// line, are opened and created under those names, and come back unchanged in its messages.
class FileNamesOnTheCommandLine : public ::testing::Test {
protected:
    FileNamesOnTheCommandLine() { std::filesystem::create_directories(pathFromUtf8(pictures)); }

    TemporaryFolder root;
    const std::string pictures = joinPath(root.file("Zo\xc3\xab"), "Bilder");
};

TEST_F(FileNamesOnTheCommandLine, PictureInAFolderOutsideTheCodePageConverts) {
    const Bitmap picture = patternBitmap(33, 17);
    const std::string input = joinPath(pictures, "\xe6\x97\xa5\xe6\x9c\xac.bmp");  // 日本.bmp
    const std::string output = joinPath(pictures, "\xe5\x87\xba\xe5\x8a\x9b.bmp"); // 出力.bmp
    writeBmpFile(input, picture);

    const CliRun run = runCli({"convert", input, output, "--depth", "24"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readFileBytes(output), asString(encodeBmp(picture)));
    EXPECT_EQ(namesIn(pathFromUtf8(pictures)),
              (std::vector<std::string>{"\xe5\x87\xba\xe5\x8a\x9b.bmp", "\xe6\x97\xa5\xe6\x9c\xac.bmp"}));
}

TEST_F(FileNamesOnTheCommandLine, MessageShowsTheNameAsTyped) {
    const std::string missing = pictures + "/mixed\\sep \"quoted\" \xe6\x97\xa5\xe6\x9c\xac.bmp";

    const CliRun run = runCli({"convert", missing, joinPath(pictures, "out.bmp")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Cannot open file " + missing + ".\n");
    EXPECT_TRUE(run.out.empty());
}

} // namespace
} // namespace velmora
