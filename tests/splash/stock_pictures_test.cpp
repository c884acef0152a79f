#include "splash/stock_pictures.h"

#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::splash {
namespace {

TEST(StockPicturesTest, ReadsTheRepositorysStockPicturesAt24BitsWithTheLogosKeyed) {
    const StockPictures stock = loadStockPictures(std::string(VELMORA_SOURCE_DIR) + "/VMR-data");
    for (const Bitmap* picture : {&stock.blankCanvas, &stock.simulatorLogo, &stock.publisherLogo})
        EXPECT_EQ(picture->pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(stock.blankCanvas.width(), 800);
    EXPECT_EQ(stock.blankCanvas.height(), 600);
    EXPECT_FALSE(stock.blankCanvas.transparent());
    EXPECT_TRUE(stock.simulatorLogo.transparent());
    EXPECT_TRUE(stock.publisherLogo.transparent());
    EXPECT_TRUE(stock.copyrightNote.transparent());
    EXPECT_EQ(stock.copyrightNote.width(), 347);
    EXPECT_EQ(stock.copyrightNote.height(), 22);
}

TEST(StockPicturesTest, StopsAtTheFirstPictureThatCannotBeRead) {
    velmora::testing::TemporaryFolder folder;
    const std::string data = folder.file("VMR-data");
    std::filesystem::create_directories(data);
    velmora::testing::writeBmpFile(joinPath(data, std::string(kBlankCanvasFile)),
                                   velmora::testing::solidBitmap(800, 600, {1, 2, 3}));
    try {
        (void)loadStockPictures(data);
        FAIL() << "a missing logo was not reported";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file " + joinPath(data, std::string(kSimulatorLogoFile)));
    }
}

} // namespace
} // namespace velmora::splash
