#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kComposeUsage =
    "compose PICTURE OUT [--data DIR] [--x N] [--y N] [--ms-y N] [--opacity N] [--no-stamp] [--stretch] "
    "[--depth 16|24]";

// Makes the splash screen the wizard makes when the user loads PICTURE, presses "Next >" three
// times and saves: the same forms, run without windows, in the wizard's order. The defaults are
// a first run's (data folder ./VMR-data, X 92, Y 141, second logo Y 590, opacity 30, stamp on,
// 16 bits). A picture larger than 800 x 600 is refused unless --stretch is given. Returns the
// exit status; throws UsageError for unusable arguments and std::exception with the program's
// message when a step fails, leaving OUT as it was.
int runCompose(std::span<const std::string> arguments);

} // namespace velmora::cli
