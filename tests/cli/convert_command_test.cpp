#include "cli/cli_runner.h"
#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/picture.h"
#include "platform/program_version.h"
#include "platform/system/file_system.h"
#include "support/bmp_file_builder.h"
#include "support/case_names.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::asString;
using testing::CliRun;
using testing::makeBmp;
using testing::namesIn;
using testing::patternBitmap;
using testing::readBmpFile;
using testing::readFileBytes;
using testing::runCli;
using testing::TemporaryFolder;
using testing::writeBmpFile;
using testing::writeFileBytes;

const std::filesystem::path kCorpus = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "bmpsuite";

class ConvertCommand : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

class ConvertUsage : public ConvertCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ConvertUsage, PrintsTheUsageAndExitsWithTwo) {
    writeBmpFile(folder.file("in.bmp"), patternBitmap(4, 4));
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument.ends_with(".bmp")) argument = folder.file(argument);

    const CliRun run = runCli(arguments);

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("usage: velmora-cli convert IN OUT [--depth 24|16]"), std::string::npos)
        << run.errors;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"in.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, ConvertUsage,
    ::testing::Values(UsageCase{"NoCommand", {}},
                      UsageCase{"UnknownCommand", {"shrink", "in.bmp", "out.bmp"}},
                      UsageCase{"NoOperands", {"convert"}}, UsageCase{"OneOperand", {"convert", "in.bmp"}},
                      UsageCase{"ThreeOperands", {"convert", "in.bmp", "out.bmp", "more.bmp"}},
                      UsageCase{"DepthNotOffered", {"convert", "in.bmp", "out.bmp", "--depth", "8"}},
                      UsageCase{"DepthWithoutValue", {"convert", "in.bmp", "out.bmp", "--depth"}},
                      UsageCase{"DepthTwice",
                                {"convert", "in.bmp", "out.bmp", "--depth", "16", "--depth=24"}},
                      UsageCase{"UnknownOption", {"convert", "in.bmp", "out.bmp", "--quality", "9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertCommand, HelpGoesToStandardOutput) {
    const CliRun run = runCli({"--help"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: velmora-cli convert"), std::string::npos);
    EXPECT_TRUE(run.errors.empty());
}

// Where --data defaults to: the candidates in the order they are tried, the current folder's
// first and the one beside the program next, then which one this run would take.
TEST_F(ConvertCommand, HelpSaysWhereTheStockPicturesAreLookedFor) {
    const CliRun run = runCli({"--help"});

    const std::string heading = "by default the first of these that exists:\n";
    const auto listed = run.out.find(heading);
    ASSERT_NE(listed, std::string::npos) << run.out;
    std::istringstream lines(run.out.substr(listed + heading.size()));
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "  " + joinPath(".", "VMR-data"));
    // The program's folder as the system names it (under Wine a drive letter stands before it).
    const std::string programFolder =
        std::filesystem::path(VELMORA_CLI_PATH).parent_path().filename().string();
    EXPECT_TRUE(second.ends_with(joinPath(programFolder, "VMR-data"))) << second;
    EXPECT_NE(run.out.find("(here: "), std::string::npos) << run.out;
}

TEST_F(ConvertCommand, VersionIsTheProgramsOwn) {
    const CliRun run = runCli({"--version"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "velmora-cli " + std::string(kProgramVersion) + "\n");
}

TEST_F(ConvertCommand, UnreadableFileIsReportedWithAFullStopAndWritesNothing) {
    const std::string missing = folder.file("missing.bmp");
    const std::string output = folder.file("out.bmp");

    const CliRun run = runCli({"convert", missing, output});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Cannot open file " + missing + ".\n");
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(ConvertCommand, InvalidBitmapLeavesAnExistingOutputAsItWas) {
    writeFileBytes(folder.file("in.bmp"), "GIF89a, not a bitmap at all");
    writeFileBytes(folder.file("out.bmp"), "old");

    const CliRun run = runCli({"convert", folder.file("in.bmp"), folder.file("out.bmp"), "--depth", "16"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Bitmap image is not valid.\n");
    EXPECT_EQ(readFileBytes(folder.file("out.bmp")), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"in.bmp", "out.bmp"}));
}

TEST_F(ConvertCommand, UnknownExtensionIsReportedWithoutAFullStopAfterTheParenthesis) {
    const CliRun run = runCli({"convert", folder.file("in.GIF"), folder.file("out.bmp")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Unknown picture file extension (.GIF)\n");
}

TEST_F(ConvertCommand, PngAndJpegBecomeTwentyFourBitBitmapsOfTheirPixels) {
    for (const char* name : {"rgba8.png", "progressive.jpg"}) {
        const std::string input = testing::fixturePicture(name);
        const CliRun run = runCli({"convert", input, folder.file("out.bmp")});
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.errors;
        Picture expected;
        expected.loadFromFile(input);
        const Bitmap converted = readBmpFile(folder.file("out.bmp"));
        EXPECT_EQ(converted.pixelFormat(), PixelFormat::pf24bit) << name;
        EXPECT_TRUE(std::ranges::equal(converted.pixelBytes(), expected.bitmapIfAny()->pixelBytes())) << name;
    }
}

TEST_F(ConvertCommand, DamagedPngIsNotAValidBitmap) {
    const CliRun run = runCli({"convert", testing::fixturePicture("damaged.png"), folder.file("out.bmp")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Bitmap image is not valid.\n");
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(ConvertCommand, OutputThatIsAFolderCannotBeCreated) {
    writeBmpFile(folder.file("in.bmp"), patternBitmap(4, 4));
    std::filesystem::create_directory(folder.file("out.bmp"));

    const CliRun run = runCli({"convert", folder.file("in.bmp"), folder.file("out.bmp")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Cannot create file " + folder.file("out.bmp") + ".\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("out.bmp")));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"in.bmp", "out.bmp"}));
}

TEST_F(ConvertCommand, TwentyFourBitsDropThePaletteAndTheCoreHeader) {
    // 5x3, 8 bpp with a palette of 4, stored with the 12-byte core header.
    Bitmap picture(5, 3, PixelFormat::pf8bit);
    picture.setPalette({{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.scanLine(y)[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x + y) % 4);
    picture.setHeaderForm(HeaderForm::Core);
    writeBmpFile(folder.file("in.bmp"), picture);

    const CliRun run = runCli({"convert", folder.file("in.bmp"), folder.file("out.bmp")});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Bitmap expected = picture;
    expected.setPixelFormat(PixelFormat::pf24bit);
    expected.setPalette({});
    expected.setHeaderForm(HeaderForm::Info);
    const std::string written = readFileBytes(folder.file("out.bmp"));
    EXPECT_EQ(written, asString(encodeBmp(expected)));
    EXPECT_EQ(written.size(), 54U + 3 * 16U);
    EXPECT_EQ(written[10], 54); // bfOffBits: no colour table
    EXPECT_EQ(written[14], 40); // biSize
}

TEST_F(ConvertCommand, SixteenBitsKeepPaletteAndHeaderFormLikeTheSavedSplashScreen) {
    for (const char* name : {"g/pal8.bmp", "g/pal8os2.bmp", "g/rgb24.bmp"}) {
        const std::string input = (kCorpus / name).string();
        const std::string output = folder.file("out.bmp");

        const CliRun run = runCli({"convert", input, output, "--depth", "16"});

        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.errors;
        Picture expected;
        expected.loadFromFile(input);
        expected.bitmap().setPixelFormat(PixelFormat::pf15bit);
        EXPECT_EQ(readFileBytes(output), asString(encodeBmp(expected.bitmap()))) << name;
    }
}

TEST_F(ConvertCommand, SixteenBitsClearTheUnusedTopBitOfASixteenBitSource) {
    // 2 x 1, 16 bits 5-5-5 without masks: 0xFFFF (white, bit 15 set) and 0x9234 (bit 15 set).
    const std::string input = folder.file("top-bit.bmp");
    writeFileBytes(input,
                   asString(makeBmp({.width = 2, .bitsPerPixel = 16, .pixels = {0xFF, 0xFF, 0x34, 0x92}})));
    const std::string output = folder.file("out.bmp");

    const CliRun run = runCli({"convert", input, output, "--depth", "16"});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string written = readFileBytes(output);
    ASSERT_EQ(written.size(), 54U + 4U);
    EXPECT_EQ(written.substr(54), std::string("\xFF\x7F\x34\x12", 4));
}

std::vector<std::string> goodCorpusFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / "g"))
        if (entry.path().extension() == ".bmp") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CorpusRoundTrip : public ConvertCommand, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusRoundTrip, ConvertsToTwentyFourBitsAndReadsBackTheSamePixels) {
    const std::string input = (kCorpus / "g" / GetParam()).string();
    const std::string output = folder.file("out.bmp");

    const CliRun run = runCli({"convert", input, output});

    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Picture original;
    original.loadFromFile(input);
    Bitmap& expected = original.bitmap();
    expected.setPixelFormat(PixelFormat::pf24bit);
    const Bitmap converted = readBmpFile(output);
    EXPECT_EQ(converted.pixelFormat(), PixelFormat::pf24bit);
    EXPECT_TRUE(converted.palette().empty());
    ASSERT_EQ(converted.width(), expected.width());
    ASSERT_EQ(converted.height(), expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        const auto want = expected.scanLine(y);
        const auto got = converted.scanLine(y);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin(), got.end())) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(GoodFiles, CorpusRoundTrip, ::testing::ValuesIn(goodCorpusFiles()),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace velmora
