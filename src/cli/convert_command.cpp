#include "cli/convert_command.h"

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "platform/graphics/picture.h"

#include <array>

namespace velmora::cli {

int runConvert(std::span<const std::string> arguments) {
    constexpr std::array knownOptions{kDepthOption};
    const CommandLine commandLine(arguments, knownOptions);
    if (commandLine.operands().size() != 2) throw UsageError("convert needs an input and an output file");
    const std::string& input = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];
    const PixelFormat format = formatForDepth(commandLine.option(kDepthOption, "24"));

    Picture picture;
    picture.loadFromFile(input);
    writeBitmapAt(picture.bitmap(), format, output);
    return 0;
}

} // namespace velmora::cli
