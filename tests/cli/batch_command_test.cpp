#include "cli/batch_fixture.h"
#include "support/case_names.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

namespace fs = std::filesystem;

// Byte for byte, without printing a megabyte of bytes when they differ.
void expectSameFile(const std::string& actual, const std::string& expected, const std::string& what) {
    if (actual == expected) return;
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    ADD_FAILURE() << what << ": " << actual.size() << " bytes against " << expected.size()
                  << ", first difference at byte " << (mismatch.first - actual.begin());
}

struct OptionSet {
    const char* name;
    std::vector<std::string> options;
};

class BatchMatchesCompose : public BatchTest, public ::testing::WithParamInterface<OptionSet> {};

TEST_P(BatchMatchesCompose, EveryOutputIsByteForByteWhatComposeMakes) {
    // Centred, wide, tall, barely too large, odd-sized and 15-bit BMP pictures, a JPEG and a
    // PNG, more of them than threads, so several workers each compose more than one.
    addPicture("centred.bmp", 640, 480);
    addPicture("wide.bmp", 1200, 500);
    addPicture("tall.bmp", 301, 900);
    addPicture("one-too-wide.bmp", 801, 600);
    addPicture("odd.bmp", 1013, 757);
    Bitmap fifteenBit = patternBitmap(900, 700);
    fifteenBit.setPixelFormat(PixelFormat::pf15bit);
    writeBmpFile(input("fifteen-bit.bmp"), fifteenBit);
    for (int i = 0; i < 4; ++i) addPicture("more" + std::to_string(i) + ".bmp", 850 + 17 * i, 620 + 5 * i);
    const std::string fixtures = std::string(VELMORA_TEST_DATA_DIR) + "/pictures/";
    fs::copy_file(fixtures + "colour420.jpg", input("photo.JPG"));
    fs::copy_file(fixtures + "rgb8.png", input("screenshot.png"));

    const OptionSet& set = GetParam();
    std::vector<std::string> options = set.options;
    options.insert(options.end(), {"--jobs", "3"});
    const CliRun run = batch(options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<std::string> inputs = namesIn(inFolder());
    std::vector<std::string> outputs;
    for (const std::string& name : inputs) outputs.push_back(fs::path(name).stem().string() + ".bmp");
    std::sort(outputs.begin(), outputs.end());
    ASSERT_EQ(namesIn(outFolder()), outputs);
    for (const std::string& name : inputs)
        expectSameFile(readFileBytes(output(fs::path(name).stem().string() + ".bmp")),
                       composed(name, set.options), name);
}

INSTANTIATE_TEST_SUITE_P(Options, BatchMatchesCompose,
                         ::testing::Values(OptionSet{"Fill", {"--fit", "fill"}},
                                           OptionSet{"FitWithPositionsAndOpacity",
                                                     {"--fit", "fit", "--x", "10", "--y", "300", "--ms-y",
                                                      "100", "--opacity", "80"}},
                                           OptionSet{"StretchWithoutStampIn24Bits",
                                                     {"--stretch", "--no-stamp", "--depth", "24"}},
                                           OptionSet{"FillAtNoOpacity", {"--fit=fill", "--opacity=0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, TakesThePicturesOfTheFolderInNameOrder) {
    // Extensions in any case; other files, hidden files and sub-folders are passed over.
    addPicture("b.BMP", 64, 48);
    addPicture("a.bmp", 64, 48);
    addPicture("c.Bmp", 64, 48);
    writeFileBytes(input("notes.txt"), "not a picture");
    writeFileBytes(input("bmp"), "no extension at all");
    writeFileBytes(input("._a.bmp"), "what another system keeps beside a copied picture");
    writeFileBytes(input(".png"), "hidden");
    fs::create_directories(input("sub.bmp"));
    fs::create_directories(input("sub"));
    writeBmpFile(input("sub/d.bmp"), patternBitmap(64, 48));

    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "[1/3] a.bmp -> " + output("a.bmp") + "\n" + "[2/3] b.BMP -> " + output("b.bmp") +
                              "\n" + "[3/3] c.Bmp -> " + output("c.bmp") + "\n" +
                              "made 3 of 3 splash screens\n");
    EXPECT_EQ(namesIn(outFolder()), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(BatchTest, RefusesASecondPictureForTheSameOutput) {
    // b.bmp comes first by name; b.jpg would make the same b.bmp.
    addPicture("b.bmp", 64, 48);
    writeBmpFile(input("b.jpg"), solidBitmap(64, 48, {1, 2, 3}));
    const CliRun run = batch({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("b.jpg: " + output("b.bmp") +
                              " is already the output of b.bmp; rename one of them.\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(namesIn(outFolder()), std::vector<std::string>{"b.bmp"});
    expectSameFile(readFileBytes(output("b.bmp")), composed("b.bmp", {}), "b.bmp");
}

TEST_F(BatchTest, GoesOnPastAFailingFile) {
    addPicture("a.bmp", 64, 48);
    writeFileBytes(input("b.bmp"), "XX not a bitmap");
    addPicture("c.bmp", 900, 700); // too large without a --fit
    addPicture("d.bmp", 64, 48);

    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("\nb.bmp: Bitmap image is not valid.\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\nc.bmp: " + input("c.bmp") + " is 900 x 700 pixels"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("made 2 of 4 splash screens, 2 failed\n"), std::string::npos) << run.errors;
    EXPECT_EQ(namesIn(outFolder()), (std::vector<std::string>{"a.bmp", "d.bmp"}));
}

TEST_F(BatchTest, LeavesExistingOutputsAloneUnlessToldToOverwrite) {
    addPicture("a.bmp", 64, 48);
    addPicture("b.bmp", 64, 48);
    fs::create_directories(outFolder());
    writeFileBytes(output("a.bmp"), "keep me");

    const CliRun kept = batch({});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(
        kept.errors.find("a.bmp: " + output("a.bmp") + " already exists; give --overwrite to replace it.\n"),
        std::string::npos)
        << kept.errors;
    EXPECT_EQ(readFileBytes(output("a.bmp")), "keep me");
    expectSameFile(readFileBytes(output("b.bmp")), composed("b.bmp", {}), "b.bmp");

    const CliRun replaced = batch({"--overwrite"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors;
    expectSameFile(readFileBytes(output("a.bmp")), composed("a.bmp", {}), "a.bmp");
}

TEST_F(BatchTest, RefusesUnusableFoldersAndArguments) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    writeFileBytes(folder.file("file"), "a file, not a folder");
    addPicture("a.bmp", 64, 48);
    const Case cases[] = {
        {{"batch", folder.file("none"), outFolder()}, 1, "Cannot open folder " + folder.file("none") + ": "},
        {{"batch", inFolder(), folder.file("file") + "/out", "--data", dataFolder()},
         1,
         "Cannot create folder " + folder.file("file") + "/out: "},
        {{"batch", inFolder(), outFolder(), "--jobs", "0"}, 2, "--jobs must be at least 1"},
        {{"batch", inFolder()}, 2, "batch needs an input folder and an output folder"},
        {{"batch", inFolder(), outFolder(), "--fit", "zoom"},
         2,
         "--fit must be stretch, fill or fit, not zoom"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_EQ(run.errors.rfind("velmora-cli: ", 0) == 0 ? run.errors.substr(13, c.message.size())
                                                            : run.errors.substr(0, c.message.size()),
                  c.message);
    }
    EXPECT_FALSE(fs::exists(outFolder()));
}

} // namespace
} // namespace velmora::testing
