#pragma once

#include "platform/graphics/bitmap.h"
#include "splash/logo_positions.h"
#include "splash/stock_pictures.h"

namespace velmora::splash {

// The simulator logo with its top-left corner at (x, y - its height), and the publisher logo
// at (0, publisherY - its height), each with its background left out (when its transparent
// flag is set) and clipped at the canvas's edges.
void drawSimulatorLogo(Bitmap& canvas, const Bitmap& logo, const LogoPositions& at);
void drawPublisherLogo(Bitmap& canvas, const Bitmap& logo, const LogoPositions& at);

// The logos at full strength: the simulator logo, then the publisher logo over it.
void drawLogos(Bitmap& canvas, const Bitmap& simulatorLogo, const Bitmap& publisherLogo,
               const LogoPositions& at);

// The copyright-note strip into the bottom-left corner of the 600-row canvas, its background
// left out. 600 is fixed, whatever the canvas's own height.
void stampCopyrightNote(Bitmap& canvas, const Bitmap& strip);

// Reduces a 24-bit canvas to 15 bits per pixel, each channel's top five bits, as it is saved.
// Returns false, changing nothing, when it already holds 15 bits per pixel.
bool reduceTo15Bits(Bitmap& canvas);

// The choices made on the logo page and the opacity page.
struct Finish {
    LogoPositions positions;
    int opacity = 30; // the logos' share of the mix in percent, 0..100
    bool stamp = true;
};

// Turns a fitted canvas into the finished splash screen: the logos drawn at full strength into
// a snapshot of it, the canvas mixed with that snapshot by the opacity, and the strip stamped
// in when chosen. The canvas must hold 24 bits per pixel. The bytes are those of the wizard,
// which redraws its canvas from the fitted picture, copies it as the snapshot and mixes the
// fitted picture with it into the canvas; only the rows the logos touch are copied and mixed
// here, since the mix leaves every byte where the two pictures agree as it is.
void finishSplashScreen(Bitmap& canvas, const StockPictures& stock, const Finish& finish);

} // namespace velmora::splash
