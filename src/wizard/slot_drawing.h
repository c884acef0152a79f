#pragma once

#include "platform/controls/image.h"
#include "platform/graphics/bitmap.h"

namespace velmora {

// Draws on a picture slot as its canvas does, with one of the splash screen's drawing steps: a
// slot without a graphic first gets the canvas's white bitmap, one holding an icon or a
// metafile refuses, and the slot is told of the change. An empty graphic draws nothing and
// tells nothing, as with the slot's canvas.
template <typename Drawing> void drawOnSlot(Image& slot, const Bitmap& graphic, Drawing&& drawing) {
    (void)slot.Canvas();
    if (graphic.empty()) return;
    drawing(slot.picture().bitmap());
    slot.picture().changed();
}

} // namespace velmora
