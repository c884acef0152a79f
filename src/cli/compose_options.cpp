#include "cli/compose_options.h"

namespace velmora::cli {
namespace {

std::optional<int> optionalInteger(const CommandLine& commandLine, std::string_view name) {
    if (commandLine.option(name, "").empty()) return std::nullopt;
    return commandLine.integerOption(name, 0);
}

std::optional<splash::Oversize> fitFrom(const CommandLine& commandLine) {
    const std::string fit = commandLine.option(kFitOption, "");
    const bool stretchFlag = commandLine.flag(kStretchFlag);
    if (fit.empty()) return stretchFlag ? std::optional(splash::Oversize::Stretch) : std::nullopt;
    if (stretchFlag && fit != "stretch")
        throw UsageError("--stretch is short for --fit stretch; give one of them");
    if (fit == "stretch") return splash::Oversize::Stretch;
    if (fit == "fill") return splash::Oversize::Fill;
    if (fit == "fit") return splash::Oversize::Fit;
    throw UsageError("--fit must be stretch, fill or fit, not " + fit);
}

} // namespace

ComposeOptions composeOptionsFrom(const CommandLine& commandLine) {
    ComposeOptions options;
    options.dataFolder = commandLine.option(kDataOption, options.dataFolder);
    options.x = optionalInteger(commandLine, kXOption);
    options.y = optionalInteger(commandLine, kYOption);
    options.publisherY = optionalInteger(commandLine, kPublisherYOption);
    options.opacity = commandLine.integerOption(kOpacityOption, options.opacity);
    if (options.opacity < 0 || options.opacity > 100)
        throw UsageError("--opacity must lie between 0 and 100");
    options.stamp = !commandLine.flag(kNoStampFlag);
    options.fit = fitFrom(commandLine);
    options.format = formatForDepth(commandLine.option(kDepthOption, "16"));
    return options;
}

} // namespace velmora::cli
