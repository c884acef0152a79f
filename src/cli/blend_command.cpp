#include "cli/blend_command.h"

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "platform/graphics/picture.h"
#include "splash/opacity_mix.h"

#include <array>

namespace velmora::cli {
namespace {

constexpr std::string_view kOpacityOption = "--opacity";

Bitmap read24Bit(const std::string& fileName) {
    Picture picture;
    picture.loadFromFile(fileName);
    Bitmap bitmap = picture.bitmap();
    bitmap.setPixelFormat(PixelFormat::pf24bit);
    return bitmap;
}

} // namespace

int runBlend(std::span<const std::string> arguments) {
    constexpr std::array knownOptions{kOpacityOption};
    const CommandLine commandLine(arguments, knownOptions);
    if (commandLine.operands().size() != 3)
        throw UsageError("blend needs a fitted picture, a snapshot and an output file");
    if (commandLine.option(kOpacityOption, "").empty()) throw UsageError("blend needs --opacity");
    const int opacity = commandLine.integerOption(kOpacityOption, 0);
    if (opacity < kMinOpacity || opacity > kMaxOpacity)
        throw UsageError("--opacity must lie between 0 and 100");

    const Bitmap fitted = read24Bit(commandLine.operands()[0]);
    const Bitmap snapshot = read24Bit(commandLine.operands()[1]);
    // As the wizard mixes into its canvas, a copy of the fitted picture.
    Bitmap target = fitted;
    mixPictures(fitted, snapshot, target, opacity);
    writeBitmapAt(target, PixelFormat::pf24bit, commandLine.operands()[2]);
    return 0;
}

} // namespace velmora::cli
