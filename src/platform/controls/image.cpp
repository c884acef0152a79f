#include "platform/controls/image.h"

#include "platform/platform_error.h"

#include <algorithm>

namespace velmora {
namespace {

Bitmap whiteBitmap(int width, int height) {
    Bitmap white(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        const auto row = white.scanLine(y);
        std::fill(row.begin(), row.end(), std::uint8_t{0xFF});
    }
    return white;
}

} // namespace

void ImageCanvas::Draw(int x, int y, const Bitmap& graphic) {
    if (graphic.empty()) return;
    Bitmap& target = image_.picture().bitmap();
    if (&target == &graphic) {
        // Drawing a bitmap onto itself reads from a copy, so no pixel is read after it changed.
        const Bitmap source = graphic;
        drawBitmap(target, x, y, source);
    } else {
        drawBitmap(target, x, y, graphic);
    }
    image_.picture().changed();
}

void ImageCanvas::StretchDraw(const Rect& rect, const Bitmap& graphic) {
    if (graphic.empty()) return;
    Bitmap& target = image_.picture().bitmap();
    if (&target == &graphic) {
        const Bitmap source = graphic;
        stretchDrawBitmap(target, rect, source);
    } else {
        stretchDrawBitmap(target, rect, graphic);
    }
    image_.picture().changed();
}

Image::Image() : Control("Image") {
    picture_.setOnChange([this] { pictureChanged(); });
}

ImageCanvas Image::Canvas() {
    switch (picture_.kind()) {
    case Picture::Kind::Empty: picture_.assignBitmap(whiteBitmap(width(), height())); break;
    case Picture::Kind::Icon:
    case Picture::Kind::Metafile: throw PlatformError::canOnlyModifyBitmap();
    case Picture::Kind::Bitmap: break;
    }
    return ImageCanvas(*this);
}

void Image::Refresh() { notify(ControlProperty::RepaintNow); }

void Image::setTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    // The held bitmap takes the new flag and is shown anew, as after any change of the picture.
    pictureChanged();
}

void Image::pictureChanged() {
    if (Bitmap* held = picture_.bitmapIfAny()) held->setTransparent(transparent_);
    notify(ControlProperty::Picture);
}

Rect Image::shownCentred(int clientWidth, int clientHeight, const ScreenScale& scale) const {
    const int width = scale.toScreen(picture_.width());
    const int height = scale.toScreen(picture_.height());
    const PixelPoint origin = canvasOrigin(clientWidth, clientHeight, width, height);
    return {origin.x, origin.y, origin.x + width, origin.y + height};
}

} // namespace velmora
