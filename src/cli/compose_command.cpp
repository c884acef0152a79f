#include "cli/compose_command.h"

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "cli/compose_options.h"
#include "cli/splash_composition.h"

#include <utility>

namespace velmora::cli {

int runCompose(std::span<const std::string> arguments) {
    const CommandLine commandLine(arguments, kComposeOptionNames, kComposeFlagNames);
    if (commandLine.operands().size() != 2) throw UsageError("compose needs a picture and an output file");
    const std::string& picture = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];
    const ComposeOptions options = composeOptionsFrom(commandLine);

    splash::StockPictures stock = splash::loadStockPictures(options.dataFolder);
    // Used once: the blank canvas itself becomes the splash screen, no copy of it is needed.
    Bitmap canvas = std::move(stock.blankCanvas);
    writeBitmapAt(composeSplashScreen(std::move(canvas), stock, picture, options), options.format, output);
    return 0;
}

} // namespace velmora::cli
