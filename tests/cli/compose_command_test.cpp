#include "cli/cli_runner.h"
#include "wizard/blend_arithmetic.h"
#include "wizard/wizard_fixture.h"


namespace velmora::testing {
namespace {

const std::string kStockPictures = std::string(VELMORA_SOURCE_DIR) + "/VMR-data";

// What a user does in the wizard between loading the picture and saving, for one set of
// compose options.
struct ComposeCase {
    const char* description;
    std::vector<std::string> options;
    int x = 0; // 0: leave the logo where entering page 1 put it
    int y = 0;
    int publisherY = 0;
    int opacity = 30;
    bool stamp = true;
};

class ComposeTest : public WizardTest, public ::testing::WithParamInterface<ComposeCase> {
protected:
    // The splash screen the wizard saves with the stock pictures of the repository.
    std::string savedByTheWizard(const ComposeCase& c, const std::string& picture) {
        createWindows();
        Form2->setPaths({kStockPictures, settingsFile()});
        application->Run();
        load(picture);
        next();
        if (c.x != 0) Form2->xfs->setValue(c.x);
        if (c.y != 0) Form2->yfs->setValue(c.y);
        if (c.publisherY != 0) Form2->yms->setValue(c.publisherY);
        next();
        Form2->ScrollBar1->setPosition(c.opacity);
        if (!c.stamp) Form2->CheckBox1->userToggle();
        next();
        dialogs.queueSave(folder.file("wizard.bmp"));
        application->dispatch([] { Form2->Button4->userClick(); });
        EXPECT_TRUE(dialogs.errors().empty());
        return readFileBytes(folder.file("wizard.bmp"));
    }
};

TEST_P(ComposeTest, WritesTheFileTheWizardSaves) {
    const ComposeCase& c = GetParam();
    const std::string picture = std::string(VELMORA_TEST_DATA_DIR) + "/bmpsuite/g/rgb24.bmp";
    std::vector<std::string> arguments{"compose", picture, folder.file("cli.bmp"), "--data", kStockPictures};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string composed = readFileBytes(folder.file("cli.bmp"));
    EXPECT_EQ(composed.size(), 960054U);
    EXPECT_EQ(composed, savedByTheWizard(c, picture));
}

INSTANTIATE_TEST_SUITE_P(
    Options, ComposeTest,
    ::testing::Values(ComposeCase{"Defaults", {}},
                      ComposeCase{"Positions", {"--x", "10", "--y", "300", "--ms-y", "100"}, 10, 300, 100},
                      ComposeCase{"FullOpacityWithoutStamp", {"--opacity", "100", "--no-stamp"}, 0, 0, 0, 100, false},
                      ComposeCase{"NoOpacity", {"--opacity=0"}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.description); });

class ComposeErrorsTest : public WizardTest {};

TEST_F(ComposeErrorsTest, LargePictureNeedsStretch) {
    writeBmpFile(userPicture, patternBitmap(801, 600));
    const std::string out = folder.file("out.bmp");
    const CliRun refused = runCli({"compose", userPicture, out, "--data", kStockPictures});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("801 x 600"), std::string::npos) << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(out));

    const CliRun stretched = runCli({"compose", userPicture, out, "--data", kStockPictures, "--stretch", "--depth", "24"});
    EXPECT_EQ(stretched.exitCode, 0) << stretched.errors;
    EXPECT_EQ(std::filesystem::file_size(out), 54U + 800U * 600U * 3U);
}

TEST_F(ComposeErrorsTest, FailuresPrintTheProgramsMessage) {
    const std::string out = folder.file("out.bmp");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"compose", userPicture, out, "--data", folder.file("none")}, 1,
         "Cannot open file " + joinPath(folder.file("none"), "empty_pic.bmp") + ".\n"},
        {{"compose", folder.file("none.bmp"), out}, 1, "Cannot open file " + folder.file("none.bmp") + ".\n"},
        {{"compose", userPicture, out, "--opacity", "101"}, 2, ""},
        {{"compose", userPicture, out, "--x", "ten"}, 2, ""},
        {{"compose", userPicture, out, "--stretch=yes"}, 2, ""},
        {{"blend", userPicture, userPicture, out}, 2, ""},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        if (!c.message.empty()) {
            EXPECT_EQ(run.errors, c.message);
        }
        if (c.exitCode == 2) {
            EXPECT_NE(run.errors.find("usage:"), std::string::npos);
        }
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(ComposeErrorsTest, BlendMixesEveryByteAsTheWizard) {
    const Bitmap fitted = patternBitmap(37, 5);
    Bitmap snapshot = solidBitmap(37, 5, {250, 3, 128});
    writeBmpFile(folder.file("fitted.bmp"), fitted);
    writeBmpFile(folder.file("snapshot.bmp"), snapshot);
    const CliRun run = runCli({"blend", folder.file("fitted.bmp"), folder.file("snapshot.bmp"), folder.file("out.bmp"),
                               "--opacity", "37"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Bitmap mixed = readBmpFile(folder.file("out.bmp"));
    for (int y = 0; y < 5; ++y)
        for (int i = 0; i < 37 * 3; ++i)
            ASSERT_EQ(mixed.scanLine(y)[i], mixByte(fitted.scanLine(y)[i], snapshot.scanLine(y)[i], 37)) << y << ", " << i;
}

} // namespace
} // namespace velmora::testing
