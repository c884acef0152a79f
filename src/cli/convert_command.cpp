#include "cli/convert_command.h"

#include "cli/command_line.h"
#include "platform/graphics/picture.h"

#include <array>

namespace velmora::cli {
namespace {

constexpr std::string_view kDepthOption = "--depth";
constexpr std::string_view kDepth24 = "24";
constexpr std::string_view kDepth16 = "16";

PixelFormat formatForDepth(const std::string& depth) {
    if (depth == kDepth24) return PixelFormat::pf24bit;
    if (depth == kDepth16) return PixelFormat::pf15bit;
    throw UsageError("--depth must be 24 or 16, not " + depth);
}

} // namespace

int runConvert(std::span<const std::string> arguments) {
    constexpr std::array knownOptions{kDepthOption};
    const CommandLine commandLine(arguments, knownOptions);
    if (commandLine.operands().size() != 2) throw UsageError("convert needs an input and an output file");
    const std::string& input = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];
    const PixelFormat format = formatForDepth(commandLine.option(kDepthOption, kDepth24));

    Picture picture;
    picture.loadFromFile(input);
    Bitmap& bitmap = picture.bitmap();
    bitmap.setPixelFormat(format);
    if (format == PixelFormat::pf24bit) {
        // A plain 24-bit file: whatever palette or header form the input had stays behind.
        bitmap.setPalette({});
        bitmap.setHeaderForm(HeaderForm::Info);
    }
    picture.saveToFile(output);
    return 0;
}

} // namespace velmora::cli
