#include "cli/splash_composition.h"

#include "platform/graphics/picture.h"
#include "splash/canvas_fitting.h"
#include "splash/logo_positions.h"
#include "splash/splash_steps.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::cli {
namespace {

// What stops the command for a picture larger than the canvas when no fit was chosen.
[[noreturn]] void refuseOversizedPicture(const std::string& fileName, int width, int height) {
    throw std::runtime_error(fileName + " is " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels, larger than the 800 x 600 canvas; give --fit fill, --fit fit or "
                             "--fit stretch to bring it onto it");
}

bool exceedsCanvas(int width, int height) {
    return width > splash::kCanvasWidth || height > splash::kCanvasHeight;
}

} // namespace

Bitmap readUserPicture(const std::string& fileName, std::optional<splash::Oversize> fit) {
    // Refused from its header, before a pixel is decoded: decoding a large picture costs seconds.
    if (!fit)
        if (const std::optional<PictureSize> size = readPictureFileSize(fileName);
            size && exceedsCanvas(size->width, size->height))
            refuseOversizedPicture(fileName, size->width, size->height);
    Picture picture;
    if (const std::optional<ShrinkTarget> target = fit ? splash::shrinkTargetFor(*fit) : std::nullopt)
        picture.loadFromFile(fileName, *target);
    else
        picture.loadFromFile(fileName);
    // An icon or a metafile gives an empty bitmap, which draws nothing, as in the wizard.
    Bitmap bitmap = std::move(picture.bitmap());
    bitmap.setPixelFormat(PixelFormat::pf24bit);
    return bitmap;
}

Bitmap composeSplashScreen(Bitmap canvas, const splash::StockPictures& stock, const Bitmap& picture,
                           const std::string& pictureName, const ComposeOptions& options) {
    if (!options.fit && exceedsCanvas(picture.width(), picture.height()))
        refuseOversizedPicture(pictureName, picture.width(), picture.height());
    splash::fitOntoCanvas(canvas, picture, options.fit.value_or(splash::Oversize::Stretch));
    const splash::Finish finish{splash::positionsWithinScrollBars(options.x, options.y, options.publisherY),
                                options.opacity, options.stamp};
    splash::finishSplashScreen(canvas, stock, finish);
    return canvas;
}

} // namespace velmora::cli
