// Batch never writes a splash screen over one of its own inputs.

#include "cli/batch_fixture.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The output folder given as: the input folder by the same name, by another spelling, or a
// folder holding one of the inputs under another name (a hard link named like its output).
struct OwnInputCase {
    const char* name;
    std::string outFolder; // IN stands for the input folder, OUT for a folder of its own
    bool linkAnInputIntoOut;
    std::vector<std::string> extraOptions;
};

void PrintTo(const OwnInputCase& c, std::ostream* out) { *out << c.name; }

class BatchIntoItsInput : public BatchTest, public ::testing::WithParamInterface<OwnInputCase> {};

TEST_P(BatchIntoItsInput, IsAUsageErrorBeforeAnythingIsWritten) {
    const OwnInputCase& c = GetParam();
    addPicture("photo.bmp", 640, 480);
    addPicture("other.bmp", 640, 480);
    const std::string photo = readFileBytes(input("photo.bmp"));
    std::string outFolder = c.outFolder == "OUT" ? this->outFolder() : inFolder();
    if (c.outFolder == "IN/../in") outFolder = joinPath(joinPath(inFolder(), ".."), "in");
    if (c.linkAnInputIntoOut) {
        fs::create_directories(pathFromUtf8(outFolder));
        fs::create_hard_link(pathFromUtf8(input("photo.bmp")),
                             pathFromUtf8(joinPath(outFolder, "photo.bmp")));
    }
    const std::vector<std::string> before = namesIn(pathFromUtf8(outFolder));

    std::vector<std::string> arguments{"batch", inFolder(), outFolder, "--data", dataFolder()};
    arguments.insert(arguments.end(), c.extraOptions.begin(), c.extraOptions.end());
    const CliRun run = runCli(arguments);

    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_TRUE(run.errors.starts_with("velmora-cli: ")) << run.errors;
    EXPECT_NE(run.errors.find("usage: velmora-cli batch"), std::string::npos) << run.errors;
    EXPECT_EQ(namesIn(pathFromUtf8(outFolder)), before);
    EXPECT_EQ(readFileBytes(input("photo.bmp")), photo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchIntoItsInput,
    ::testing::Values(OwnInputCase{"SameFolderWithOverwrite", "IN", false, {"--overwrite"}},
                      OwnInputCase{"SameFolder", "IN", false, {}},
                      OwnInputCase{"SameFolderSpeltAnotherWay", "IN/../in", false, {"--overwrite"}},
                      OwnInputCase{"OutputIsAHardLinkToAnInput", "OUT", true, {"--overwrite"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, NamesTheFolderThatIsItsOwnInput) {
    addPicture("photo.bmp", 640, 480);
    const CliRun run = runCli({"batch", inFolder(), inFolder(), "--data", dataFolder(), "--overwrite"});
    EXPECT_TRUE(run.errors.starts_with("velmora-cli: the output folder " + inFolder() +
                                       " is the input folder; give another one\n"))
        << run.errors;
}

} // namespace
} // namespace velmora::testing
