#pragma once

#include "platform/controls/control.h"
#include "platform/controls/screen_scale.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/picture.h"

namespace velmora {

class Image;

// The top-left corner of a picture shown at its natural size in the middle of a client area.
// When the difference is odd the right or bottom side gets the extra column or row; a picture
// larger than the area gets a negative offset and loses its outer strips. Halving truncates
// toward zero, as C++ integer division does.
constexpr PixelPoint canvasOrigin(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
    return {(clientWidth - pictureWidth) / 2, (clientHeight - pictureHeight) / 2};
}

// The drawing surface of an image's bitmap. Every drawing changes the bitmap and notifies
// the image.
class ImageCanvas {
public:
    explicit ImageCanvas(Image& image) : image_(image) {}
    // Draws the bitmap with its top-left corner at (x, y); transparent when its flag is set.
    // Nothing happens (and nothing is notified) for an empty bitmap.
    void Draw(int x, int y, const Bitmap& graphic);
    // Scales the whole bitmap into rect, nearest pixel, opaque.
    void StretchDraw(const Rect& rect, const Bitmap& graphic);

private:
    Image& image_;
};

// A picture slot: an image control that owns one picture. Every change of the picture sets
// the bitmap's transparent flag to the slot's own and tells the observer, which repaints.
class Image : public Control {
public:
    Image();

    [[nodiscard]] Picture& picture() { return picture_; }
    [[nodiscard]] const Picture& picture() const { return picture_; }
    // Slot assignment: a copy of the other picture (value semantics).
    void setPicture(const Picture& picture) { picture_ = picture; }

    // The canvas of the slot's bitmap. A slot without any graphic first gets a new white
    // 24-bit bitmap of the control's size; one holding an icon or metafile throws
    // "Can only modify an image if it contains a bitmap".
    [[nodiscard]] ImageCanvas Canvas();

    // Where the picture shows, centred at its natural size, in a client area of that many screen
    // pixels: each picture pixel is scale's factor wide, so the picture's screen size is its
    // size scaled as a length from 0, and the centring is done in screen pixels.
    [[nodiscard]] Rect shownCentred(int clientWidth, int clientHeight, const ScreenScale& scale = {}) const;

    // Repaints the slot's area at once (for changes that sent no notification).
    void Refresh();

    [[nodiscard]] bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    [[nodiscard]] bool center() const { return center_; }
    void setCenter(bool center) { center_ = center; }
    [[nodiscard]] bool stretch() const { return stretch_; }
    void setStretch(bool stretch) { stretch_ = stretch; }
    [[nodiscard]] bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

private:
    void pictureChanged();

    Picture picture_;
    bool transparent_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool autoSize_ = false;
};

} // namespace velmora
