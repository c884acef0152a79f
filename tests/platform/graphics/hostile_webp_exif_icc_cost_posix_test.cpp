// The damaged WebP files, EXIF data and ICC profiles of support/damaged_pictures.h, and a PNG
// whose profile inflates to a gibibyte: each is refused or loaded within a second of processor
// time and 100 MB of resident memory (their pictures are a few pixels; the largest files are
// 16 MiB of profile segments and 50000 animation frames). Each case runs in a child process of
// its own, so the figures are its alone; the files are made before the child starts.

#include "platform/graphics/picture_reading.h"
#include "platform/system/file_system.h"
#include "support/case_names.h"
#include "support/cost_in_child_posix.h"
#include "support/damaged_pictures.h"
#include "support/inflation_bomb_posix.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

constexpr double kSecondsAllowed = 1.0;
constexpr std::uint64_t kResidentGrowthAllowed = 100ULL * 1024 * 1024;
constexpr unsigned kChildTimeLimitSeconds = 20;
const char* const kLoads = "done";

Bytes fixture(const std::string& name) { return readFileUpTo(fixturePicture(name), 1 << 24); }

// The Display P3 PNG with its iCCP chunk inflating to the profile and then a gibibyte of zeros.
Bytes pngProfileInflatingToAGibibyte() {
    return pngWithProfileStream(fixture("profile_display_p3.png"), inflationBomb(displayP3Profile(), 1024));
}

TEST(PngProfileInflatingToAGibibyte, LoadsAsWithItsProfileAlone) {
    const Bitmap loaded =
        readPictureContent(PictureFileKind::Png, pngProfileInflatingToAGibibyte(), std::nullopt);
    EXPECT_TRUE(loaded ==
                readPictureContent(PictureFileKind::Png, fixture("profile_display_p3.png"), std::nullopt));
}

std::vector<DamagedPicture> costlyPictures() {
    std::vector<DamagedPicture> pictures = damagedWebpExifIccPictures();
    pictures.push_back({"PNG profile inflating to a gibibyte",
                        PictureFileKind::Png,
                        pngProfileInflatingToAGibibyte,
                        nullptr,
                        {}});
    return pictures;
}

class HostileWebpExifIccCost : public ::testing::TestWithParam<DamagedPicture> {};

TEST_P(HostileWebpExifIccCost, LoadsOrIsRefusedCheaply) {
    if (!costFiguresAreMeaningful()) GTEST_SKIP() << "sanitizer builds change what memory and time cost";
    const DamagedPicture& damaged = GetParam();
    const Bytes file = damaged.file();
    const WorkCost cost =
        costInChild([&] { static_cast<void>(readPictureContent(damaged.kind, file, std::nullopt)); },
                    kChildTimeLimitSeconds);

    ASSERT_TRUE(cost.finished) << cost.outcome;
    EXPECT_EQ(cost.outcome, damaged.refusal != nullptr ? damaged.refusal : kLoads);
    EXPECT_LT(cost.seconds, kSecondsAllowed);
    EXPECT_LT(cost.residentGrowthBytes, kResidentGrowthAllowed)
        << cost.residentGrowthBytes / (1024 * 1024) << " MiB";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileWebpExifIccCost, ::testing::ValuesIn(costlyPictures()),
                         [](const auto& info) { return caseNameFor(info.param.description); });

} // namespace
} // namespace velmora::testing
