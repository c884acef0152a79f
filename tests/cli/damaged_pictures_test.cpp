// Damaged PNG and JPEG files in velmora-cli: a batch that meets one after a good picture makes
// nothing of it (no output, so nothing of the good picture can show in it), and a picture larger
// than the canvas is refused from its header when no fit was chosen, before its pixels are read.

#include "cli/batch_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

const std::string kPictures = std::string(VELMORA_TEST_DATA_DIR) + "/pictures/";

TEST_F(BatchTest, MakesNothingOfADamagedPictureThatFollowsAGoodOne) {
    // Name order, one worker: each damaged file comes right after a good one of its kind.
    const std::vector<std::string> damaged{"damaged_uncoded_headers_then_eoi.jpg",
                                           "damaged_uncoded_only_y_scan.jpg",
                                           "damaged_uncoded_only_y_dc_scan.jpg",
                                           "damaged_cut_with_eoi_baseline.jpg",
                                           "damaged_cut_with_eoi_progressive.jpg",
                                           "damaged_frame_taller_than_data_baseline.jpg",
                                           "damaged_frame_taller_than_data_progressive.jpg",
                                           "damaged_palette_index_past_plte.png"};
    std::vector<std::string> good;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const std::string prefix = std::to_string(i) + "-";
        const std::string goodOne =
            fs::path(damaged[i]).extension() == ".png" ? "palette4_transparent.png" : "sampling_2x1.jpg";
        fs::copy_file(kPictures + goodOne, input(prefix + "a" + fs::path(goodOne).extension().string()));
        fs::copy_file(kPictures + damaged[i], input(prefix + "b-" + damaged[i]));
        good.push_back(prefix + "a.bmp");
    }

    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1);
    for (std::size_t i = 0; i < damaged.size(); ++i)
        EXPECT_NE(run.errors.find(std::to_string(i) + "-b-" + damaged[i] + ": Bitmap image is not valid.\n"),
                  std::string::npos)
            << run.errors;
    EXPECT_EQ(namesIn(outFolder()), good);
}

// A PNG of 16384 x 16384 pixels whose file ends right after its header, and a JPEG whose frame
// claims that size for the data of a picture of 35 x 21.
void writeHugeHeaderOnlyPictures(const std::string& png, const std::string& jpeg) {
    std::string header{"\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x40\0\0\0\x40\0\x08\x02\0\0\0", 29};
    writeFileBytes(png, header + std::string(4, '\0'));
    std::string frame = readFileBytes(kPictures + "colour420.jpg");
    const std::size_t at = frame.find("\xFF\xC0");
    frame.replace(at + 5, 4, std::string("\x40\x00\x40\x00", 4));
    writeFileBytes(jpeg, frame);
}

TEST_F(BatchTest, RefusesAPictureLargerThanTheCanvasFromItsHeader) {
    writeHugeHeaderOnlyPictures(input("huge-png.png"), input("huge-jpeg.jpg"));
    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1);
    for (const char* name : {"huge-png.png", "huge-jpeg.jpg"})
        EXPECT_NE(run.errors.find(std::string(name) + ": " + input(name) +
                                  " is 16384 x 16384 pixels, larger than the 800 x 600 canvas"),
                  std::string::npos)
            << run.errors;
    EXPECT_TRUE(namesIn(outFolder()).empty());

    // With a fit the pixels are read, and these files do not have them.
    const CliRun fitted = batch({"--jobs", "1", "--fit", "fill"});
    for (const char* name : {"huge-png.png", "huge-jpeg.jpg"})
        EXPECT_NE(fitted.errors.find(std::string(name) + ": Bitmap image is not valid.\n"), std::string::npos)
            << fitted.errors;
}

} // namespace
} // namespace velmora::testing
