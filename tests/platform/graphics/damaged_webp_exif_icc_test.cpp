// Damaged WebP files, EXIF data and ICC profiles (support/damaged_pictures.h): each file is
// refused with its message, or loads exactly as the same picture without the damaged data
// (as stored, unprofiled), or as the undamaged file where what matters is whole; the header read
// before loading tells the size it loads at.

#include "platform/graphics/picture_reading.h"
#include "support/case_names.h"
#include "support/damaged_pictures.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

class DamagedWebpExifIcc : public ::testing::TestWithParam<DamagedPicture> {};

TEST_P(DamagedWebpExifIcc, IsRefusedOrLoadsAsWithoutTheDamagedData) {
    const DamagedPicture& damaged = GetParam();
    if (damaged.refusal != nullptr) {
        try {
            static_cast<void>(readPictureContent(damaged.kind, damaged.file(), std::nullopt));
            FAIL() << "loaded";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), damaged.refusal);
        }
        return;
    }
    const Bitmap expected = readPictureContent(damaged.kind, damaged.shownAs(), std::nullopt);
    const Bytes file = damaged.file();
    const Bitmap loaded = readPictureContent(damaged.kind, file, std::nullopt);
    EXPECT_EQ(loaded.width(), expected.width());
    EXPECT_EQ(loaded.height(), expected.height());
    EXPECT_TRUE(loaded == expected);

    // The header, which compose and batch read before loading, tells the same shown size.
    TemporaryFolder folder;
    const std::string name = folder.file("damaged." + extensionOf(damaged.kind));
    writeFileBytes(name, std::string(file.begin(), file.end()));
    const std::optional<PictureHeader> header = readPictureFileHeader(name);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size, (PictureSize{loaded.width(), loaded.height()}));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWebpExifIcc, ::testing::ValuesIn(damagedWebpExifIccPictures()),
                         [](const auto& info) { return caseNameFor(info.param.description); });

} // namespace
} // namespace velmora::testing
