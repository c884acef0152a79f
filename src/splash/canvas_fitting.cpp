#include "splash/canvas_fitting.h"

#include "platform/graphics/box_scaling.h"
#include "platform/graphics/drawing.h"

namespace velmora::splash {

bool fitsOnCanvas(const Bitmap& picture) {
    return picture.height() <= kCanvasHeight && picture.width() <= kCanvasWidth;
}

int centringOffset(int canvasSide, int pictureSide) {
    return pictureSide < canvasSide ? (canvasSide - pictureSide) / 2 : 0;
}

void centreOnCanvas(Bitmap& canvas, const Bitmap& picture) {
    drawBitmap(canvas, centringOffset(canvas.width(), picture.width()),
               centringOffset(canvas.height(), picture.height()), picture);
}

void stretchOntoCanvas(Bitmap& canvas, const Bitmap& picture) {
    stretchDrawBitmap(canvas, {0, 0, kCanvasWidth, kCanvasHeight}, picture);
}

void fitOntoCanvas(Bitmap& canvas, const Bitmap& picture, Oversize oversize) {
    if (fitsOnCanvas(picture)) {
        centreOnCanvas(canvas, picture);
        return;
    }
    switch (oversize) {
    case Oversize::Stretch: stretchOntoCanvas(canvas, picture); return;
    // Scaled to at most the canvas, the picture is then centred as one that fits.
    case Oversize::Fill: centreOnCanvas(canvas, scaleToFill(picture, kCanvasWidth, kCanvasHeight)); return;
    case Oversize::Fit: centreOnCanvas(canvas, scaleToFit(picture, kCanvasWidth, kCanvasHeight)); return;
    }
}

std::optional<ShrinkTarget> shrinkTargetFor(Oversize oversize) {
    switch (oversize) {
    case Oversize::Stretch: return std::nullopt;
    case Oversize::Fill: return ShrinkTarget{BoxFit::Fill, kCanvasWidth, kCanvasHeight};
    case Oversize::Fit: return ShrinkTarget{BoxFit::Fit, kCanvasWidth, kCanvasHeight};
    }
    return std::nullopt;
}

} // namespace velmora::splash
