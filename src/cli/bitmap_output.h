#pragma once

#include "platform/graphics/bitmap.h"

#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kDepthOption = "--depth";

// The pixel format of a --depth value: "24" or "16" (5-5-5). Throws UsageError otherwise.
[[nodiscard]] PixelFormat formatForDepth(std::string_view depth);

// Writes the bitmap to fileName: at pf24bit a plain 24-bit file (information header, no colour
// table, whatever the bitmap came from); at pf15bit exactly as the wizard saves its splash
// screen, palette and header form carried along. The file is complete or left as it was.
void writeBitmapAt(Bitmap bitmap, PixelFormat format, const std::string& fileName);

} // namespace velmora::cli
