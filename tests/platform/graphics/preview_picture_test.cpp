// What the file dialogs' preview pane is given for a file: the picture, "not a picture", or "too
// large", decided before anything costly is read.

#include "platform/graphics/preview_picture.h"
#include "support/bmp_file_builder.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using Outcome = PreviewPicture::Outcome;

TEST(PreviewPictureTest, ShowsWhatLoadingReads) {
    const TemporaryFolder folder;
    writeBmpFile(folder.file("small.bmp"), patternBitmap(5, 3));
    const PreviewPicture bitmap = readPreviewPicture(folder.file("small.bmp"));
    ASSERT_EQ(bitmap.outcome, Outcome::Shown);
    EXPECT_EQ(bitmap.bitmap.width(), 5);
    EXPECT_EQ(bitmap.bitmap.height(), 3);
    EXPECT_EQ(readPreviewPicture(fixturePicture("rgb8.png")).outcome, Outcome::Shown);
}

TEST(PreviewPictureTest, RefusesWithoutReadingMoreThanItCanShowQuickly) {
    const TemporaryFolder folder;
    // 62 bytes that declare 4097 x 4096 pixels: refused from the header alone.
    writeFileBytes(folder.file("huge.bmp"),
                   asString(makeBmp({.width = 4097, .height = 4096, .pixels = Bytes(8, 0)})));
    // A PNG's header of 4097 x 4096 pixels, then nothing: refused from the header too.
    writeFileBytes(folder.file("huge.png"),
                   std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x10\x01\0\0\x10\0\x08\x02\0\0\0", 29));
    writeFileBytes(folder.file("text.bmp"), "not a bitmap");
    writeFileBytes(folder.file("picture.gif"), "GIF89a");

    EXPECT_EQ(readPreviewPicture(folder.file("huge.bmp")).outcome, Outcome::TooLarge);
    EXPECT_EQ(readPreviewPicture(folder.file("huge.png")).outcome, Outcome::TooLarge);
    EXPECT_EQ(readPreviewPicture(folder.file("text.bmp")).outcome, Outcome::NotAPicture);
    EXPECT_EQ(readPreviewPicture(folder.file("picture.gif")).outcome, Outcome::NotAPicture);
    EXPECT_EQ(readPreviewPicture(folder.file("missing.bmp")).outcome, Outcome::NotAPicture);
    EXPECT_EQ(readPreviewPicture(utf8Of(folder.path())).outcome, Outcome::NotAPicture);
    EXPECT_EQ(readPreviewPicture("").outcome, Outcome::NotAPicture);
}

} // namespace
} // namespace velmora::testing
