#include "platform/system/file_system.h"
#include "platform/system/stock_picture_folder.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

TEST(StockPictureFolderTest, TakesTheFirstCandidateThatIsAFolder) {
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "second");
    std::filesystem::create_directory(folder.path() / "third");
    writeFileBytes(folder.file("a-file"), "not a folder");
    const std::string missing = folder.file("missing");

    EXPECT_EQ(
        stockPictureFolder({missing, folder.file("a-file"), folder.file("second"), folder.file("third")}),
        folder.file("second"));
    // None is a folder: the first, so the message names the place looked in first.
    EXPECT_EQ(stockPictureFolder({missing, folder.file("a-file")}), missing);
    EXPECT_EQ(stockPictureFolder({}), joinPath(".", "VMR-data"));
}

TEST(StockPictureFolderTest, LooksInTheCurrentFolderFirstThenBesideTheProgram) {
    const std::vector<std::string> candidates = stockPictureFolderCandidates();

    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], joinPath(".", "VMR-data"));
    EXPECT_TRUE(candidates[1].ends_with(joinPath("tests", "VMR-data"))) << candidates[1];
}

} // namespace
} // namespace velmora::testing
