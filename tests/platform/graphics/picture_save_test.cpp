#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using testing::asString;
using testing::namesIn;
using testing::patternBitmap;
using testing::readFileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;

const std::string kOldContent = "the file as it was before";

class PictureSaving : public ::testing::Test {
  protected:
    PictureSaving() {
        Bitmap canvas = patternBitmap(64, 48);
        canvas.setPixelFormat(PixelFormat::pf15bit);
        picture.assignBitmap(canvas);
    }

    // Saving to target must fail with "Cannot create file <target>".
    void expectCannotCreate(const std::string& target) const {
        try {
            picture.saveToFile(target);
            FAIL() << "saving succeeded";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::CannotCreateFile);
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
        }
    }

    TemporaryFolder folder;
    Picture picture;
};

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

// Tests run as root, where no permission stops a write; a file-size limit does. It is set in a
// child process, with the signal it raises ignored so that the write fails instead.
TEST_F(PictureSaving, WriteFailingPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const std::string target = folder.file("dlgsplash.bmp");
    writeFileBytes(target, kOldContent);
    enum ChildResult { WriteErrorSeen = 10, OtherError = 11, NoError = 12 };

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int result = NoError;
        try {
            picture.saveToFile(target);
        } catch (const PlatformError& error) {
            const bool expected = error.kind() == ErrorKind::StreamWriteError &&
                                  std::string(error.what()) == "Stream write error";
            result = expected ? WriteErrorSeen : OtherError;
        }
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), WriteErrorSeen);
    EXPECT_EQ(readFileBytes(target), kOldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dlgsplash.bmp"});
}

} // namespace
} // namespace velmora
