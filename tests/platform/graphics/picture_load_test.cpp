// Picture::loadFromFile chooses the reader by the file name's extension: PNG and JPEG files
// load as 24-bit bitmaps under any letter case of "png", "jpg" and "jpeg", every other unknown
// extension keeps its message, and a file that fails leaves the picture as it was.

#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "support/case_names.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

struct LoadCase {
    const char* description;
    const char* fixture; // copied into the test folder under fileName
    const char* fileName;
    int width; // of the loaded bitmap
    int height;
};

class PictureLoadsByExtension : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PictureLoadsByExtension, AsA24BitBitmap) {
    const LoadCase& c = GetParam();
    TemporaryFolder folder;
    std::filesystem::copy_file(fixturePicture(c.fixture), folder.file(c.fileName));
    Picture picture;
    int changes = 0;
    picture.setOnChange([&changes] { ++changes; });

    picture.loadFromFile(folder.file(c.fileName));

    ASSERT_EQ(picture.kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(picture.bitmapIfAny()->pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
    EXPECT_EQ(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Extensions, PictureLoadsByExtension,
                         ::testing::Values(LoadCase{"png", "rgb8.png", "picture.png", 7, 5},
                                           LoadCase{"PNG", "rgba8.png", "PICTURE.PNG", 7, 5},
                                           LoadCase{"jpg", "colour420.jpg", "photo.jpg", 35, 21},
                                           LoadCase{"JPG", "grey.jpg", "photo.JPG", 35, 21},
                                           LoadCase{"jpeg", "progressive.jpg", "photo.jpeg", 35, 21},
                                           LoadCase{"JpEg", "colour420.jpg", "photo.JpEg", 35, 21},
                                           LoadCase{"DotsBeforeTheExtension", "rgb8.png",
                                                    "my.holiday.2026.png", 7, 5}),
                         [](const auto& info) { return std::string(info.param.description); });

struct FailureCase {
    const char* description;
    const char* fixture; // nullptr: the file does not exist
    const char* fileName;
    const char* message;
};

class PictureLoadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PictureLoadFailure, KeepsThePreviousPicture) {
    const FailureCase& c = GetParam();
    TemporaryFolder folder;
    if (c.fixture != nullptr) std::filesystem::copy_file(fixturePicture(c.fixture), folder.file(c.fileName));
    Picture picture;
    picture.assignBitmap(patternBitmap(3, 2));

    try {
        picture.loadFromFile(folder.file(c.fileName));
        FAIL() << "loaded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(*picture.bitmapIfAny(), patternBitmap(3, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadFailure,
    ::testing::Values(FailureCase{"Gif", "rgb8.png", "picture.gif", "Unknown picture file extension (.gif)"},
                      FailureCase{"Jpe", "colour420.jpg", "photo.JPE",
                                  "Unknown picture file extension (.JPE)"},
                      FailureCase{"ExtensionOfTheFolderOnly", nullptr, "folder.png/picture",
                                  "Unknown picture file extension (.)"},
                      FailureCase{"DamagedPng", "damaged.png", "picture.png", "Bitmap image is not valid"},
                      FailureCase{"DamagedJpeg", "damaged.jpg", "photo.jpeg", "Bitmap image is not valid"},
                      FailureCase{"JpegNamedPng", "colour420.jpg", "photo.png", "Bitmap image is not valid"},
                      FailureCase{"PngNamedBmp", "rgb8.png", "picture.bmp", "Bitmap image is not valid"},
                      FailureCase{"PngNamedWebp", "rgb8.png", "picture.webp", "Bitmap image is not valid"},
                      FailureCase{"CutWebp", "webp_cut.webp", "picture.webp", "Bitmap image is not valid"}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(PictureFileKind, NamesEachKnownExtensionInAnyLetterCase) {
    EXPECT_EQ(pictureFileKind("BmP"), PictureFileKind::Bmp);
    EXPECT_EQ(pictureFileKind("pNg"), PictureFileKind::Png);
    EXPECT_EQ(pictureFileKind("JPG"), PictureFileKind::Jpeg);
    EXPECT_EQ(pictureFileKind("jpeg"), PictureFileKind::Jpeg);
    EXPECT_EQ(pictureFileKind("WebP"), PictureFileKind::Webp);
    EXPECT_EQ(pictureFileKind("ICO"), PictureFileKind::Icon);
    EXPECT_EQ(pictureFileKind("emf"), PictureFileKind::Metafile);
    EXPECT_EQ(pictureFileKind("WMF"), PictureFileKind::Metafile);
    for (const char* unknown : {"", "gif", "jpe", "jfif", "pn", "pngx", "tif", "avif", "web"})
        EXPECT_FALSE(pictureFileKind(unknown).has_value()) << unknown;
}

} // namespace
} // namespace velmora::testing
