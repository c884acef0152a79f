#pragma once

#include "cli/compose_options.h"
#include "platform/graphics/bitmap.h"
#include "splash/stock_pictures.h"

#include <optional>
#include <string>

namespace velmora::cli {

// The user's picture as compose and batch read it: any picture file the program reads, brought
// to 24 bits per pixel, in sRGB and upright. The one place where the command line reads a user's
// picture. Without a fit, a picture whose header says it is larger than the canvas is refused
// before it is decoded, with the message composeSplashScreen gives. For a fill or a fit a large
// JPEG is decoded at the fraction of its size the fit needs, so the result may be smaller than
// the picture.
[[nodiscard]] Bitmap readUserPicture(const std::string& fileName, std::optional<splash::Oversize> fit);

// Makes the splash screen the wizard makes when the user loads the picture (read by
// readUserPicture from the file pictureName), presses "Next >" three times with the options'
// positions, opacity and stamp, and saves. canvas is the blank canvas to make it on: a copy of
// the stock one, or the stock one itself when it is used once. A picture larger than the
// canvas is brought onto it by the options' fit; without one the command stops with
// std::runtime_error, saying how to choose one. Returns the canvas as the save would write it,
// before the reduction to the options' format.
//
// Changes nothing but the canvas, so several threads may make splash screens at once from one
// set of stock pictures.
[[nodiscard]] Bitmap composeSplashScreen(Bitmap canvas, const splash::StockPictures& stock,
                                         const Bitmap& picture, const std::string& pictureName,
                                         const ComposeOptions& options);

} // namespace velmora::cli
