#pragma once

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "platform/graphics/bitmap.h"
#include "platform/system/stock_picture_folder.h"
#include "splash/canvas_fitting.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cli {

// The choices compose and batch share: the steps a user takes in the wizard between loading
// the picture and saving. The defaults are a first run's.
struct ComposeOptions {
    std::string dataFolder = stockPictureFolder();
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
    int opacity = 30;
    bool stamp = true;
    // How a picture larger than the canvas is brought onto it; nothing asked for stops the
    // command with a message that says how to ask.
    std::optional<splash::Oversize> fit;
    PixelFormat format = PixelFormat::pf15bit;
};

inline constexpr std::string_view kDataOption = "--data";
inline constexpr std::string_view kXOption = "--x";
inline constexpr std::string_view kYOption = "--y";
inline constexpr std::string_view kPublisherYOption = "--ms-y";
inline constexpr std::string_view kOpacityOption = "--opacity";
inline constexpr std::string_view kFitOption = "--fit";
inline constexpr std::string_view kNoStampFlag = "--no-stamp";
// Short for --fit stretch, kept from before --fit existed.
inline constexpr std::string_view kStretchFlag = "--stretch";

inline constexpr std::array kComposeOptionNames{kDataOption,    kXOption,   kYOption,    kPublisherYOption,
                                                kOpacityOption, kFitOption, kDepthOption};
inline constexpr std::array kComposeFlagNames{kNoStampFlag, kStretchFlag};

// The compose options given on the command line. Throws UsageError for values out of range and
// for --stretch given beside a --fit other than stretch.
[[nodiscard]] ComposeOptions composeOptionsFrom(const CommandLine& commandLine);

} // namespace velmora::cli
