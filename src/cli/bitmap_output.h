#pragma once

#include "platform/graphics/bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

inline constexpr std::string_view kDepthOption = "--depth";
// The output name that stands for standard output, as in most command-line tools.
inline constexpr std::string_view kStandardOutputName = "-";

// The pixel format of a --depth value: "24" or "16" (5-5-5). Throws UsageError otherwise.
[[nodiscard]] PixelFormat formatForDepth(std::string_view depth);

// The bytes of the bitmap's file: at pf24bit a plain 24-bit file (information header, no colour
// table, whatever the bitmap came from); at pf15bit exactly as the wizard saves its splash
// screen, palette and header form carried along.
[[nodiscard]] std::vector<std::uint8_t> bitmapFileBytes(Bitmap bitmap, PixelFormat format);

// Writes the bitmap's file to fileName, or to standard output when fileName is "-". A file is
// complete or left as it was; a failed write to standard output throws "Stream write error".
void writeBitmapAt(Bitmap bitmap, PixelFormat format, const std::string& fileName);

} // namespace velmora::cli
