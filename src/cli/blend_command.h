#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kBlendUsage = "blend FITTED SNAPSHOT OUT --opacity N";

// Mixes two pictures, read as 24 bits per pixel, exactly as the wizard mixes its fitted picture
// and snapshot into the canvas, and writes the result as a 24-bit BMP. Returns the exit status;
// throws UsageError for unusable arguments and std::exception with the program's message when
// reading, mixing or writing fails, leaving OUT as it was.
int runBlend(std::span<const std::string> arguments);

} // namespace velmora::cli
