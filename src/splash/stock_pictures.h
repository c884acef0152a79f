#pragma once

#include "platform/graphics/bitmap.h"

#include <string>
#include <string_view>

namespace velmora::splash {

// The stock pictures' files in the data folder.
inline constexpr std::string_view kBlankCanvasFile = "empty_pic.bmp";
inline constexpr std::string_view kSimulatorLogoFile = "msfs2002_logo.bmp";
inline constexpr std::string_view kPublisherLogoFile = "ms_logo.bmp";

// Every picture a splash screen is made of besides the user's own, read once and then only
// read from: several compositions may share one set on several threads.
struct StockPictures {
    Bitmap blankCanvas;   // 24 bits per pixel, its palette and header form kept for the saved file
    Bitmap simulatorLogo; // 24 bits per pixel, its background left out when drawn
    Bitmap publisherLogo; // likewise
    Bitmap copyrightNote; // the strip compiled into the program, its background left out
};

// The stock picture in that file, brought to 24 bits per pixel. Throws the picture reader's
// errors ("Cannot open file <name>", ...).
[[nodiscard]] Bitmap readStockPicture(const std::string& fileName);

// The copyright-note strip compiled into the program, as the wizard's slot holds it.
[[nodiscard]] Bitmap copyrightNoteStrip();

// Reads the three stock pictures from the data folder, the blank canvas first, and takes the
// strip. Throws the error of the first one that cannot be read.
[[nodiscard]] StockPictures loadStockPictures(const std::string& dataFolder);

} // namespace velmora::splash
