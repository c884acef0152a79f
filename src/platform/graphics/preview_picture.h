#pragma once

#include "platform/graphics/bitmap.h"

#include <string>

namespace velmora {

// What a file dialog's preview pane shows for a file, whichever front end draws it.
struct PreviewPicture {
    enum class Outcome {
        Shown,       // bitmap holds the picture
        NotAPicture, // no kind the program loads, unreadable, or damaged
        TooLarge,    // more than the pane can read and scale at a click
    };
    Outcome outcome = Outcome::NotAPicture;
    Bitmap bitmap;
};

// The pane runs at every click in the list, so it reads only what it can read, convert and scale
// in a small fraction of a second: at most 4096 x 4096 pixels, from a file no longer than such a
// picture's headers, full colour table and 32-bit pixels take. The file's length is judged
// before it is read, and a picture's size from its header before a pixel is decoded. The picture
// is otherwise read exactly as loading reads it: its kind by the extension, by our own decoders.
[[nodiscard]] PreviewPicture readPreviewPicture(const std::string& fileName);

} // namespace velmora
