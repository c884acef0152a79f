#include "cli/splash_composition.h"

#include "platform/graphics/picture.h"
#include "splash/canvas_fitting.h"
#include "splash/logo_positions.h"
#include "splash/splash_steps.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::cli {

Bitmap readUserPicture(const std::string& fileName) {
    Picture picture;
    picture.loadFromFile(fileName);
    // An icon or a metafile gives an empty bitmap, which draws nothing, as in the wizard.
    Bitmap bitmap = std::move(picture.bitmap());
    bitmap.setPixelFormat(PixelFormat::pf24bit);
    return bitmap;
}

Bitmap composeSplashScreen(Bitmap canvas, const splash::StockPictures& stock, const Bitmap& picture,
                           const std::string& pictureName, const ComposeOptions& options) {
    if (!splash::fitsOnCanvas(picture) && !options.fit) {
        throw std::runtime_error(pictureName + " is " + std::to_string(picture.width()) + " x " +
                                 std::to_string(picture.height()) +
                                 " pixels, larger than the 800 x 600 canvas; give --fit fill, --fit fit or "
                                 "--fit stretch to bring it onto it");
    }
    splash::fitOntoCanvas(canvas, picture, options.fit.value_or(splash::Oversize::Stretch));
    const splash::Finish finish{splash::positionsWithinScrollBars(options.x, options.y, options.publisherY),
                                options.opacity, options.stamp};
    splash::finishSplashScreen(canvas, stock, finish);
    return canvas;
}

} // namespace velmora::cli
