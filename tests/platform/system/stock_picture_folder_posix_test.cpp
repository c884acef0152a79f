#include "platform/system/stock_picture_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// The installed data folder follows the program: <prefix>/bin/program finds
// <prefix>/share/velmora/VMR-data, named without "..".
TEST(StockPictureFolderPosixTest, InstalledDataFolderLiesBesideTheProgramsFolder) {
    const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> candidates = stockPictureFolderCandidates();

    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[1], (programFolder / "VMR-data").string());
    EXPECT_EQ(candidates[2], (programFolder.parent_path() / "share" / "velmora" / "VMR-data").string());
}

} // namespace
} // namespace velmora::testing
