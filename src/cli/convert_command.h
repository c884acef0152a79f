#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kConvertUsage = "convert IN OUT [--depth 24|16]";

// Reads the BMP file IN as the program reads pictures and writes it to OUT: 24 bits per pixel
// (information header, no colour table) or, with --depth 16, 5-5-5 exactly as the program saves
// its splash screen. Returns the exit status; throws UsageError for unusable arguments and
// PlatformError when reading or writing fails, in which case OUT is left as it was.
int runConvert(std::span<const std::string> arguments);

} // namespace velmora::cli
