#include "cli/compose_command.h"

#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "cli/compose_options.h"
#include "cli/splash_composition.h"
#include "platform/system/file_system.h"
#include "platform/system/memory.h"

#include <exception>
#include <utility>

namespace velmora::cli {

int runCompose(std::span<const std::string> arguments) {
    const CommandLine commandLine(arguments, kComposeOptionNames, kComposeFlagNames);
    if (commandLine.operands().size() != 2) throw UsageError("compose needs a picture and an output file");
    const std::string& picture = commandLine.operands()[0];
    const std::string& output = commandLine.operands()[1];
    const ComposeOptions options = composeOptionsFrom(commandLine);
    // By identity, so that no spelling and no link gets past it: the splash screen would
    // otherwise replace the user's own picture.
    if (const auto pictureIdentity = fileIdentity(picture);
        output != kStandardOutputName && pictureIdentity && pictureIdentity == fileIdentity(output))
        throw UsageError("the output file " + output + " is the picture " + picture + "; give another one");

    // Each file read and each step's buffer is freed before the next is made: reusing that
    // memory spares fresh pages, whose first touch costs more than the work on them. The user's
    // picture, the largest file, is read first, so the stock pictures fit into the memory its
    // file was read into; a stock picture that cannot be read is still reported first, as the
    // wizard, which reads them on showing, does.
    preparePictureMemory();
    Bitmap loaded;
    std::exception_ptr pictureError;
    try {
        loaded = readUserPicture(picture, options.fit);
    } catch (...) {
        pictureError = std::current_exception();
    }
    splash::StockPictures stock = splash::loadStockPictures(options.dataFolder);
    if (pictureError) std::rethrow_exception(pictureError);
    // Used once: the blank canvas itself becomes the splash screen, no copy of it is needed.
    Bitmap canvas = std::move(stock.blankCanvas);
    Bitmap splashScreen = composeSplashScreen(std::move(canvas), stock, loaded, picture, options);
    // The picture is drawn; its memory takes the saved file's bytes.
    loaded = Bitmap{};
    writeBitmapAt(std::move(splashScreen), options.format, output);
    return 0;
}

} // namespace velmora::cli
