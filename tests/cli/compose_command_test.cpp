#include "cli/cli_runner.h"
#include "splash/opacity_mix.h"
#include "support/case_names.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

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
    // The page 0 choice for a picture larger than the canvas ("oversizeAsk", "oversizeFill",
    // "oversizeFit"); with one, the picture is a 16:9 photo of 1920 x 1080 and the question,
    // if asked, is answered Yes.
    const char* oversize = nullptr;
    // From page 2 on: T "Test", B "< Back", N "Next >", ending on page 3.
    const char* steps = "N";
};

class ComposeTest : public WizardTest, public ::testing::WithParamInterface<ComposeCase> {
protected:
    // The splash screen the wizard saves with the stock pictures of the repository.
    std::string savedByTheWizard(const ComposeCase& c, const std::string& picture) {
        createWindows();
        Form2->setPaths({kStockPictures, settingsFile(), {}, noSimulatorFolder});
        application->Run();
        if (c.oversize != nullptr) {
            Form2->descendant<RadioButton>(c.oversize).userClick();
            if (std::string_view(c.oversize) == "oversizeAsk") dialogs.queueAnswer(ModalResult::Yes);
        }
        load(picture);
        next();
        if (c.x != 0) Form2->xfs->setValue(c.x);
        if (c.y != 0) Form2->yfs->setValue(c.y);
        if (c.publisherY != 0) Form2->yms->setValue(c.publisherY);
        next();
        Form2->ScrollBar1->setPosition(c.opacity);
        if (!c.stamp) Form2->CheckBox1->userToggle();
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'T') application->dispatch([] { Form2->Button3->userClick(); });
            if (*step == 'B') back();
            if (*step == 'N') next();
        }
        EXPECT_EQ(CurrentStep, 3);
        dialogs.queueSave(folder.file("wizard.bmp"));
        application->dispatch([] { Form2->Button4->userClick(); });
        EXPECT_TRUE(dialogs.errors().empty());
        return readFileBytes(folder.file("wizard.bmp"));
    }
};

TEST_P(ComposeTest, WritesTheFileTheWizardSaves) {
    const ComposeCase& c = GetParam();
    std::string picture = std::string(VELMORA_TEST_DATA_DIR) + "/bmpsuite/g/rgb24.bmp";
    if (c.oversize != nullptr) {
        picture = folder.file("photo-16x9.bmp");
        writeBmpFile(picture, patternBitmap(1920, 1080));
    }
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
    ::testing::Values(
        ComposeCase{"Defaults", {}},
        ComposeCase{"Positions", {"--x", "10", "--y", "300", "--ms-y", "100"}, 10, 300, 100},
        ComposeCase{"FullOpacityWithoutStamp", {"--opacity", "100", "--no-stamp"}, 0, 0, 0, 100, false},
        ComposeCase{"NoOpacity", {"--opacity=0"}, 0, 0, 0, 0},
        // What the wizard makes of a 16:9 photo by each page 0 choice; "Yes" to the
        // question stretches it as the program always did.
        ComposeCase{"WidePhotoFilled", {"--fit", "fill"}, 0, 0, 0, 30, true, "oversizeFill"},
        ComposeCase{"WidePhotoFitted", {"--fit", "fit"}, 0, 0, 0, 30, true, "oversizeFit"},
        ComposeCase{"WidePhotoAskedAndStretched", {"--stretch"}, 0, 0, 0, 30, true, "oversizeAsk"},
        // However the user goes back and forth after "Test", the file is made at
        // the settings shown, the logos faded once.
        ComposeCase{"TestBackAndNext", {}, 0, 0, 0, 30, true, nullptr, "TBNTBBNNN"},
        ComposeCase{"BackFromPageThreeAndForward",
                    {"--x", "150", "--opacity", "70"},
                    150,
                    0,
                    0,
                    70,
                    true,
                    nullptr,
                    "NBBNNBN"},
        ComposeCase{"FilledThenBackAndNext",
                    {"--fit", "fit", "--opacity", "55", "--no-stamp"},
                    0,
                    0,
                    0,
                    55,
                    false,
                    "oversizeFit",
                    "TBNTBBNNN"}),
    [](const auto& info) { return std::string(info.param.description); });

// A PNG or JPEG picture makes the splash screen that a BMP of its decoded pixels makes.
class ComposeOfPngOrJpeg : public WizardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ComposeOfPngOrJpeg, IsTheComposeOfTheBmpOfItsPixels) {
    const std::string picture = fixturePicture(GetParam());
    const std::string sameAsBmp = folder.file("same.bmp");
    ASSERT_EQ(runCli({"convert", picture, sameAsBmp}).exitCode, 0);

    const CliRun fromPicture =
        runCli({"compose", picture, folder.file("picture.bmp"), "--data", kStockPictures});
    const CliRun fromBmp = runCli({"compose", sameAsBmp, folder.file("bmp.bmp"), "--data", kStockPictures});

    ASSERT_EQ(fromPicture.exitCode, 0) << fromPicture.errors;
    ASSERT_EQ(fromBmp.exitCode, 0) << fromBmp.errors;
    EXPECT_EQ(readFileBytes(folder.file("picture.bmp")), readFileBytes(folder.file("bmp.bmp")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComposeOfPngOrJpeg, ::testing::Values("rgb8_interlaced.png", "colour420.jpg"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

class ComposeErrorsTest : public WizardTest {};

TEST_F(ComposeErrorsTest, LargePictureNeedsStretch) {
    writeBmpFile(userPicture, patternBitmap(801, 600));
    const std::string out = folder.file("out.bmp");
    const CliRun refused = runCli({"compose", userPicture, out, "--data", kStockPictures});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("801 x 600"), std::string::npos) << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(out));

    const CliRun stretched =
        runCli({"compose", userPicture, out, "--data", kStockPictures, "--stretch", "--depth", "24"});
    EXPECT_EQ(stretched.exitCode, 0) << stretched.errors;
    EXPECT_EQ(std::filesystem::file_size(out), 54U + 800U * 600U * 3U);
}

// compose --fit on pictures whose expected canvas can be worked out by hand. Opacity 0 and no
// stamp leave the fitted picture alone on the canvas, and 24 bits keep its bytes exact.
class ComposeFitTest : public WizardTest {
protected:
    // 1600 x 600, every pixel's channels derived from its position.
    static Rgb widePixel(int x, int y) {
        return {static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(y % 241),
                static_cast<std::uint8_t>((x * 3 + y * 7) % 256)};
    }

    void SetUp() override {
        WizardTest::SetUp();
        Bitmap wide(1600, 600, PixelFormat::pf24bit);
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x) setPixel(wide, x, y, widePixel(x, y));
        widePicture = folder.file("wide.bmp");
        writeBmpFile(widePicture, wide);
    }

    Bitmap composeAlone(const std::string& picture, const std::vector<std::string>& fitOptions) {
        std::vector<std::string> arguments{
            "compose",   picture, folder.file("out.bmp"), "--data",  dataFolder(),
            "--opacity", "0",     "--no-stamp",           "--depth", "24"};
        arguments.insert(arguments.end(), fitOptions.begin(), fitOptions.end());
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return readBmpFile(folder.file("out.bmp"));
    }

    std::string widePicture;
};

TEST_F(ComposeFitTest, FillKeepsTheHeightAndCropsBothSidesAlike) {
    // 1600 x 600 covers the canvas at its own size: 400 columns come off each side.
    const Bitmap canvas = composeAlone(widePicture, {"--fit", "fill"});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(canvas.colourAt(x, y), widePixel(x + 400, y)) << x << "," << y;
}

TEST_F(ComposeFitTest, FitHalvesAndCentresOnTheBlankCanvas) {
    // Halved to 800 x 300, each pixel the mean of a 2 x 2 block rounded half up, drawn at (0, 150).
    const Bitmap canvas = composeAlone(widePicture, {"--fit", "fit"});
    const auto mean = [](int a, int b, int c, int d) {
        return static_cast<std::uint8_t>((a + b + c + d + 2) / 4);
    };
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            Rgb expected = kBlankColour;
            if (y >= 150 && y < 450) {
                const int sx = 2 * x;
                const int sy = 2 * (y - 150);
                const Rgb p[] = {widePixel(sx, sy), widePixel(sx + 1, sy), widePixel(sx, sy + 1),
                                 widePixel(sx + 1, sy + 1)};
                expected = {mean(p[0].red, p[1].red, p[2].red, p[3].red),
                            mean(p[0].green, p[1].green, p[2].green, p[3].green),
                            mean(p[0].blue, p[1].blue, p[2].blue, p[3].blue)};
            }
            ASSERT_EQ(canvas.colourAt(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ComposeFitTest, StretchIsTheWizardsStretchUnderBothNames) {
    // Every other column of the 1600-wide picture, rows as they are (nearest pixel, no averaging).
    const Bitmap canvas = composeAlone(widePicture, {"--fit", "stretch"});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_EQ(canvas.colourAt(x, y), widePixel(2 * x, y)) << x << "," << y;
    EXPECT_EQ(composeAlone(widePicture, {"--stretch"}), canvas);
}

TEST_F(ComposeFitTest, PicturesThatFitAreCentredWhateverTheFit) {
    const Bitmap centred = composeAlone(userPicture, {});
    for (const char* fit : {"stretch", "fill", "fit"})
        EXPECT_EQ(composeAlone(userPicture, {"--fit", fit}), centred) << fit;
}

TEST_F(ComposeFitTest, RefusesUnknownOrContradictoryFits) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--fit", "crop"}, {"--fit", "fill", "--stretch"}, {"--fit"}}) {
        std::vector<std::string> arguments{"compose", widePicture, folder.file("out.bmp"), "--data",
                                           dataFolder()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << options.front();
        EXPECT_NE(run.errors.find("usage:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.bmp")));
    }
}

TEST_F(ComposeErrorsTest, FailuresPrintTheProgramsMessage) {
    const std::string out = folder.file("out.bmp");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"compose", userPicture, out, "--data", folder.file("none")},
         1,
         "Cannot open file " + joinPath(folder.file("none"), "empty_pic.bmp") + ".\n"},
        {{"compose", folder.file("none.bmp"), out, "--data", dataFolder()},
         1,
         "Cannot open file " + folder.file("none.bmp") + ".\n"},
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
    const CliRun run = runCli({"blend", folder.file("fitted.bmp"), folder.file("snapshot.bmp"),
                               folder.file("out.bmp"), "--opacity", "37"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Bitmap mixed = readBmpFile(folder.file("out.bmp"));
    for (int y = 0; y < 5; ++y)
        for (int i = 0; i < 37 * 3; ++i)
            ASSERT_EQ(mixed.scanLine(y)[i], mixByte(fitted.scanLine(y)[i], snapshot.scanLine(y)[i], 37))
                << y << ", " << i;
}

} // namespace
} // namespace velmora::testing
