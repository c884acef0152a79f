// A file of at most 1 KB may declare a picture of hundreds of megabytes; the pixels it does not
// hold read as zero, so such a file is still a valid picture. Loading it the way the wizard does
// (read, make it 24 bits per pixel, stretch it onto the 800 x 600 canvas) must cost only what
// the file holds: under half a second and under 100 MB of resident memory, or a refusal as
// quick. Each case runs in a child process of its own, so the figures are its alone.

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/drawing.h"
#include "support/bmp_file_builder.h"
#include "support/case_names.h"
#include "support/cost_in_child_posix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace velmora::testing {
namespace {

constexpr double kSecondsAllowed = 0.5;
constexpr std::uint64_t kResidentGrowthAllowed = 100ULL * 1024 * 1024;
// Far beyond the allowed half second, yet short enough that a hang fails the test quickly.
constexpr unsigned kChildTimeLimitSeconds = 10;
constexpr std::size_t kLargestFileMeant = 1024;

constexpr std::int32_t kSide = 16384;
const char* const kLoads = "done";
const char* const kRefused = "Bitmap image is not valid";

struct HostileCase {
    const char* name;
    BmpParts parts;
    const char* outcome;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

Palette blackThenWhite() { return {{0, 0, 0, 0}, {255, 255, 255, 0}}; }

// Run-length codes that keep the decoder busy for their whole length: runs of 255 pixels, each
// line ended early, then a delta far up and to the right.
Bytes busyRunLengthCodes() {
    Bytes codes;
    for (int i = 0; i < 120; ++i) {
        const std::uint8_t run[] = {255, 1, 0, 0, 0, 2, 255, 40};
        codes.insert(codes.end(), std::begin(run), std::end(run));
    }
    return codes;
}

class HostileHeaderCost : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeaderCost, LoadsOrIsRefusedCheaply) {
    if (!costFiguresAreMeaningful()) GTEST_SKIP() << "sanitizer builds change what memory and time cost";
    const Bytes file = makeBmp(GetParam().parts);
    ASSERT_LE(file.size(), kLargestFileMeant);

    const WorkCost cost = costInChild(
        [&file] {
            Bitmap picture = readBmp(file);
            picture.setPixelFormat(PixelFormat::pf24bit);
            Bitmap canvas(800, 600, PixelFormat::pf24bit);
            stretchDrawBitmap(canvas, {0, 0, 800, 600}, picture);
        },
        kChildTimeLimitSeconds);

    ASSERT_TRUE(cost.finished) << cost.outcome;
    EXPECT_EQ(cost.outcome, GetParam().outcome);
    EXPECT_LT(cost.seconds, kSecondsAllowed);
    EXPECT_LT(cost.residentGrowthBytes, kResidentGrowthAllowed)
        << cost.residentGrowthBytes / (1024 * 1024) << " MiB";
}

INSTANTIATE_TEST_SUITE_P(
    FilesOfAtMostOneKilobyte, HostileHeaderCost,
    ::testing::Values(
        HostileCase{"24 bits at the total bound",
                    {.width = kSide, .height = kSide, .pixels = Bytes(8, 0x7F)},
                    kLoads},
        HostileCase{"24 bits top down", {.width = kSide, .height = -kSide, .pixels = Bytes(8, 0x7F)}, kLoads},
        HostileCase{"longest side at its bound",
                    {.width = Bitmap::kMaxSide, .height = 4096, .pixels = Bytes(8, 0x7F)},
                    kLoads},
        HostileCase{"8 bits with one black colour",
                    {.width = kSide,
                     .height = kSide,
                     .bitsPerPixel = 8,
                     .coloursUsed = 1,
                     .palette = greyPalette(1),
                     .pixels = Bytes(8, 0)},
                    kLoads},
        HostileCase{"1 bit black and white",
                    {.width = kSide,
                     .height = kSide,
                     .bitsPerPixel = 1,
                     .palette = blackThenWhite(),
                     .pixels = Bytes(8, 0xAA)},
                    kLoads},
        HostileCase{"16 bits",
                    {.width = kSide, .height = kSide, .bitsPerPixel = 16, .pixels = Bytes(8, 0xFF)},
                    kLoads},
        HostileCase{"32 bits with bit fields",
                    {.width = kSide,
                     .height = kSide,
                     .bitsPerPixel = 32,
                     .compression = 3,
                     .masks = kMasks888,
                     .pixels = Bytes(8, 0xFF)},
                    kLoads},
        HostileCase{"RLE8 runs and deltas",
                    {.width = kSide,
                     .height = kSide,
                     .bitsPerPixel = 8,
                     .compression = 1,
                     .coloursUsed = 2,
                     .palette = blackThenWhite(),
                     .pixels = busyRunLengthCodes()},
                    kLoads},
        HostileCase{
            "0 x 2147483647", {.width = 0, .height = std::numeric_limits<std::int32_t>::max()}, kRefused},
        HostileCase{
            "2147483647 x 0", {.width = std::numeric_limits<std::int32_t>::max(), .height = 0}, kRefused},
        HostileCase{
            "one row longer than the longest side", {.width = 1, .height = Bitmap::kMaxSide + 1}, kRefused},
        HostileCase{"one column past the total bound",
                    {.width = kSide + 1, .height = kSide, .pixels = Bytes(8, 0x7F)},
                    kRefused}),
    [](const auto& info) { return caseNameFor(info.param.name); });

} // namespace
} // namespace velmora::testing
