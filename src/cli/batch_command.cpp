#include "cli/batch_command.h"

#include "cli/batch_inputs.h"
#include "cli/batch_progress.h"
#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "cli/compose_options.h"
#include "cli/parallel_work.h"
#include "cli/splash_composition.h"
#include "platform/system/console.h"
#include "platform/system/file_system.h"
#include "platform/system/interruption.h"
#include "platform/system/memory.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::cli {
namespace {

constexpr std::string_view kJobsOption = "--jobs";
constexpr std::string_view kOverwriteFlag = "--overwrite";

struct BatchRequest {
    std::string inFolder;
    std::string outFolder;
    ComposeOptions options;
    unsigned jobs = 1;
    bool overwrite = false;
};

unsigned processorCount() { return std::max(std::thread::hardware_concurrency(), 1U); }

BatchRequest parseRequest(std::span<const std::string> arguments) {
    std::vector<std::string_view> knownOptions(kComposeOptionNames.begin(), kComposeOptionNames.end());
    knownOptions.push_back(kJobsOption);
    std::vector<std::string_view> knownFlags(kComposeFlagNames.begin(), kComposeFlagNames.end());
    knownFlags.push_back(kOverwriteFlag);
    const CommandLine commandLine(arguments, knownOptions, knownFlags);
    if (commandLine.operands().size() != 2)
        throw UsageError("batch needs an input folder and an output folder");

    BatchRequest request;
    request.inFolder = commandLine.operands()[0];
    request.outFolder = commandLine.operands()[1];
    request.options = composeOptionsFrom(commandLine);
    const int jobs = commandLine.integerOption(kJobsOption, static_cast<int>(processorCount()));
    if (jobs < 1) throw UsageError("--jobs must be at least 1");
    request.jobs = static_cast<unsigned>(jobs);
    request.overwrite = commandLine.flag(kOverwriteFlag);
    return request;
}

void createOutputFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("Cannot create folder " + folder + ": " + error.message());
}

bool outputExists(const std::string& output) {
    std::error_code error;
    // symlink_status: a link counts as there even when what it points to is not.
    return std::filesystem::exists(std::filesystem::symlink_status(output, error));
}

std::string alreadyExists(const std::string& output) {
    return output + " already exists; give --overwrite to replace it";
}

// Makes one splash screen; what stopped it, or nothing when it was made.
std::optional<std::string> makeSplashScreen(const BatchInput& input, const BatchRequest& request,
                                            const splash::StockPictures& stock) {
    if (!input.sharesOutputWith.empty())
        return input.output + " is already the output of " + input.sharesOutputWith + "; rename one of them";
    if (!request.overwrite && outputExists(input.output)) return alreadyExists(input.output);
    try {
        const std::vector<std::uint8_t> file = bitmapFileBytes(
            composeSplashScreen(stock.blankCanvas, stock, readUserPicture(input.path, request.options.fit),
                                input.path, request.options),
            request.options.format);
        if (request.overwrite) {
            writeFileSafely(input.output, file);
        } else if (!writeNewFileSafely(input.output, file)) {
            // Another program (another batch into the same folder) made it meanwhile.
            return alreadyExists(input.output);
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace

int runBatch(std::span<const std::string> arguments) {
    const BatchRequest request = parseRequest(arguments);
    const std::vector<BatchInput> inputs = listBatchInputs(request.inFolder, request.outFolder);
    refuseOutputsThatAreInputs(request.inFolder, request.outFolder, inputs);
    if (inputs.empty()) {
        std::cerr << request.inFolder << " holds no BMP, PNG, JPEG or WebP pictures\n";
        return 0;
    }
    // Read once, before any output is made, and shared by every worker, which only reads them.
    const splash::StockPictures stock = splash::loadStockPictures(request.options.dataFolder);
    createOutputFolder(request.outFolder);
    preparePictureMemory();

    const bool onTerminal = standardErrorIsTerminal();
    BatchProgress progress(std::cerr, inputs.size(),
                           onTerminal ? BatchProgress::Style::Bar : BatchProgress::Style::Lines);
    // Said in place of the summary should the batch be interrupted (below the bar on a terminal).
    InterruptionNote interrupted(onTerminal ? "\ninterrupted: made " : "interrupted: made ",
                                 " of " + std::to_string(inputs.size()) + " splash screens");
    runInParallel(inputs.size(), request.jobs, [&](std::size_t index) {
        const BatchInput& input = inputs[index];
        if (const auto problem = makeSplashScreen(input, request, stock)) {
            progress.failed(input.name, *problem);
        } else {
            interrupted.countOne();
            progress.made(input.name, input.output);
        }
    });
    return progress.finish() > 0 ? 1 : 0;
}

} // namespace velmora::cli
