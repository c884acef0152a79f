// velmora-cli: the program's picture routines on the command line, without a window.

#include "cli/batch_command.h"
#include "cli/blend_command.h"
#include "cli/command_line.h"
#include "cli/compose_command.h"
#include "cli/convert_command.h"
#include "cli/place_command.h"
#include "platform/error_text.h"
#include "platform/program_version.h"
#include "platform/system/console.h"
#include "platform/system/interruption.h"
#include "platform/system/program_arguments.h"
#include "platform/system/stock_picture_folder.h"

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kProgramName = "velmora-cli";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<const std::string> arguments);
};

constexpr Command kCommands[] = {
    {"convert", velmora::cli::kConvertUsage, velmora::cli::runConvert},
    {"compose", velmora::cli::kComposeUsage, velmora::cli::runCompose},
    {"blend", velmora::cli::kBlendUsage, velmora::cli::runBlend},
    {"batch", velmora::cli::kBatchUsage, velmora::cli::runBatch},
    {"place", velmora::cli::kPlaceUsage, velmora::cli::runPlace},
};

void printUsage(std::ostream& out) {
    for (const Command& command : kCommands) out << "usage: " << kProgramName << ' ' << command.usage << '\n';
}

// The usage, then where the stock pictures come from when --data is not given.
void printHelp(std::ostream& out) {
    out << "usage: " << kProgramName << " --help | --version\n";
    printUsage(out);
    const std::vector<std::string> candidates = velmora::stockPictureFolderCandidates();
    out << "\n--data DIR is the folder of the stock pictures; by default the first of these that exists:\n";
    for (const std::string& folder : candidates) out << "  " << folder << '\n';
    out << "(here: " << velmora::stockPictureFolder(candidates) << ")\n";
}

int usageError(std::string_view problem) {
    std::cerr << kProgramName << ": " << problem << '\n';
    printUsage(std::cerr);
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    // The same bytes on every system, so scripts and tests can compare the output.
    velmora::writeStandardStreamsAsBytes();
    velmora::installInterruptionHandlers();
    const std::vector<std::string> arguments = velmora::programArguments(argc, argv);
    if (arguments.empty()) return usageError("no command given");
    if (arguments.front() == "--help" || arguments.front() == "-h") {
        printHelp(std::cout);
        return 0;
    }
    if (arguments.front() == "--version") {
        std::cout << kProgramName << ' ' << velmora::kProgramVersion << '\n';
        return 0;
    }
    for (const Command& command : kCommands) {
        if (arguments.front() != command.name) continue;
        try {
            return command.run(std::span(arguments).subspan(1));
        } catch (const velmora::cli::UsageError& error) {
            return usageError(error.what());
        } catch (const std::exception& error) {
            std::cerr << velmora::withFullStop(error.what()) << '\n';
            return kExitFailure;
        }
    }
    return usageError("unknown command " + arguments.front());
}
