#pragma once

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "platform/graphics/bitmap.h"
#include "platform/system/file_system.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cli {

// What to do with a picture larger than the 800 x 600 canvas; smaller ones are always centred.
enum class FitMode {
    Refuse,  // nothing asked for: stop with a message that says how to ask
    Stretch, // the wizard's stretch, the proportions lost
    Fill,    // cover the canvas, proportions kept, the overflow cropped equally from both sides
    Fit,     // fit inside the canvas, proportions kept, centred on the blank canvas
};

// The choices compose and batch share: the steps a user takes in the wizard between loading
// the picture and saving. The defaults are a first run's.
struct ComposeOptions {
    std::string dataFolder = joinPath(".", "VMR-data");
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
    int opacity = 30;
    bool stamp = true;
    FitMode fit = FitMode::Refuse;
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
