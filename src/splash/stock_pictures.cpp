#include "splash/stock_pictures.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/picture.h"
#include "platform/resources.h"
#include "platform/system/file_system.h"

#include <utility>

namespace velmora::splash {

Bitmap readStockPicture(const std::string& fileName) {
    Picture picture;
    picture.loadFromFile(fileName);
    Bitmap bitmap = std::move(picture.bitmap());
    bitmap.setPixelFormat(PixelFormat::pf24bit);
    return bitmap;
}

Bitmap copyrightNoteStrip() {
    Bitmap strip = readBmp(resource("KTLWSTRIP"));
    strip.setTransparent(true);
    return strip;
}

StockPictures loadStockPictures(const std::string& dataFolder) {
    StockPictures stock;
    stock.blankCanvas = readStockPicture(joinPath(dataFolder, std::string(kBlankCanvasFile)));
    stock.simulatorLogo = readStockPicture(joinPath(dataFolder, std::string(kSimulatorLogoFile)));
    stock.simulatorLogo.setTransparent(true);
    stock.publisherLogo = readStockPicture(joinPath(dataFolder, std::string(kPublisherLogoFile)));
    stock.publisherLogo.setTransparent(true);
    stock.copyrightNote = copyrightNoteStrip();
    return stock;
}

} // namespace velmora::splash
