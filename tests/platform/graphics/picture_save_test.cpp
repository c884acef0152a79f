#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/picture_saving.h"
#include "platform/platform_error.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::asString;
using testing::namesIn;
using testing::readFileBytes;
using testing::writeFileBytes;

TEST_F(PictureSaving, WritesTheEncodedBitmap) {
    const std::string target = folder.file("splash.bmp");

    picture.saveToFile(target);

    EXPECT_EQ(readFileBytes(target), asString(encodeBmp(*picture.bitmapIfAny())));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"splash.bmp"});
}

TEST_F(PictureSaving, ReplacesAnExistingFileWhole) {
    const std::string target = folder.file("dlgsplash.bmp");
    writeFileBytes(target, std::string(2'000'000, 'x'));

    picture.saveToFile(target);

    EXPECT_EQ(readFileBytes(target), asString(encodeBmp(*picture.bitmapIfAny())));
}

TEST_F(PictureSaving, EmptyBitmapGivesAFileOfNoBytes) {
    const std::string target = folder.file("empty.bmp");
    writeFileBytes(target, kOldContent);
    picture.assignBitmap(Bitmap{});

    picture.saveToFile(target);

    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0U);
}

TEST_F(PictureSaving, PictureWithoutABitmapLeavesTheFileAlone) {
    const std::string target = folder.file("kept.bmp");
    writeFileBytes(target, kOldContent);

    Picture().saveToFile(target);
    Picture().saveToFile(folder.file("never.bmp"));

    EXPECT_EQ(readFileBytes(target), kOldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"kept.bmp"});
}

TEST_F(PictureSaving, FolderThatIsAFileCannotTakeTheFile) {
    writeFileBytes(folder.file("notafolder"), kOldContent);
    const std::string target = folder.file("notafolder") + "/splash.bmp";

    expectCannotCreate(target);
    EXPECT_EQ(readFileBytes(folder.file("notafolder")), kOldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"notafolder"});
}

TEST_F(PictureSaving, TargetThatIsAFolderIsLeftAsItWas) {
    const std::string target = folder.file("splash.bmp");
    std::filesystem::create_directory(target);
    writeFileBytes(target + "/inside", kOldContent);

    expectCannotCreate(target);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(readFileBytes(target + "/inside"), kOldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"splash.bmp"});
}

} // namespace
} // namespace velmora
