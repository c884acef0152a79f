#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/exif_orientation.h"

namespace velmora {

// The stored pf24bit picture turned and mirrored as its orientation says, so it stands as every
// viewer shows it. Mirrors and the half turn happen in place; a quarter turn or a diagonal
// mirror needs a second bitmap of the same size, the stored one being freed when it returns.
[[nodiscard]] Bitmap turnUpright(Bitmap stored, Orientation orientation);

} // namespace velmora
