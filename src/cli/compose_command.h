#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kComposeUsage =
    "compose PICTURE OUT [--data DIR] [--x N] [--y N] [--ms-y N] [--opacity N] [--no-stamp] "
    "[--fit stretch|fill|fit] [--stretch] [--depth 16|24]";

// Writes to OUT the splash screen the wizard makes of PICTURE (composeSplashScreen). The
// defaults are a first run's (the stock pictures' folder that stockPictureFolder finds, X 92,
// Y 141, second logo Y 590, opacity 30, stamp on, 16 bits). A picture larger than 800 x 600 is
// refused unless --fit (or --stretch, short for --fit stretch) says how to bring it onto the
// canvas. OUT "-" is standard output. Returns the exit status; throws UsageError for unusable
// arguments (an OUT that is PICTURE itself, under any name, among them) and std::exception with
// the program's message when a step fails, leaving OUT as it was.
int runCompose(std::span<const std::string> arguments);

} // namespace velmora::cli
