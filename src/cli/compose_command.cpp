#include "cli/compose_command.h"

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "cli/compose_options.h"
#include "cli/splash_composition.h"

namespace velmora::cli {

int runCompose(std::span<const std::string> arguments) {
    const CommandLine commandLine(arguments, kComposeOptionNames, kComposeFlagNames);
    if (commandLine.operands().size() != 2) throw UsageError("compose needs a picture and an output file");
    const std::string& picture = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];
    const ComposeOptions options = composeOptionsFrom(commandLine);

    writeBitmapAt(composeSplashScreen(picture, options), options.format, output);
    return 0;
}

} // namespace velmora::cli
