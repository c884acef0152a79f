#include "cli/place_command.h"

#include "cli/command_line.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "splash/simulator_splash.h"

namespace velmora::cli {
namespace {

// A splash screen is under a MiB; a larger input is refused rather than held in memory whole.
constexpr std::uint64_t kLargestInput = 256u << 20;

} // namespace

int runPlace(std::span<const std::string> arguments) {
    const CommandLine commandLine(arguments, {});
    if (commandLine.operands().size() != 2) throw UsageError("place needs an input and an output file");
    const std::string& input = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];

    const auto size = regularFileSize(input);
    if (!size || *size > kLargestInput) throw PlatformError::cannotOpenFile(input);
    const std::vector<std::uint8_t> bytes = readFileUpTo(input, *size);
    keepSimulatorSplash(output);
    writeFileSafely(output, bytes);
    return 0;
}

} // namespace velmora::cli
