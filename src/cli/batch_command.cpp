#include "cli/batch_command.h"

#include "cli/batch_inputs.h"
#include "cli/batch_progress.h"
#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "cli/compose_options.h"
#include "cli/memory_budget.h"
#include "cli/parallel_work.h"
#include "cli/splash_composition.h"
#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "platform/system/console.h"
#include "platform/system/file_system.h"
#include "platform/system/interruption.h"
#include "platform/system/memory.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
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

// Threads beyond twice the processors only cost: the work is the processors' but for the flush
// of each file to the disk, which one more thread per processor covers, and every further thread
// warms memory of its own (glibc gives each thread a heap of its own, whose fresh pages fault on
// first touch). Measured on 2 processors over 101 pictures: 4 threads 0.41 s and 18 MB, 64
// threads 1.96 s and 148 MB. 64 bounds it on any machine: no more saves than that are in flight
// at once anyway (the table of temporary files an interruption removes holds 64).
constexpr unsigned kMaxJobsPerProcessor = 2;
constexpr unsigned kMaxJobs = 64;

// What decoding and composing a picture of a known size may cost at its peak, per pixel: the
// 24-bit bitmap, the decoder's own buffers (a progressive JPEG's coefficients take two bytes per
// sample) and the fitted copy. A measured peak, rounded up; see docs/command-line.md.
constexpr std::uint64_t kPeakBytesPerPixel = 8;
// The canvas, the splash screen's file and the decoder's fixed tables, whatever the picture.
constexpr std::uint64_t kFixedBytesPerPicture = std::uint64_t{16} << 20;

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
    request.jobs = std::min({static_cast<unsigned>(jobs), kMaxJobsPerProcessor * processorCount(), kMaxJobs});
    request.overwrite = commandLine.flag(kOverwriteFlag);
    return request;
}

// From UTF-8 on every system (a plain string would be read in Windows' ANSI code page).
std::filesystem::path pathOf(const std::string& name) { return std::u8string(name.begin(), name.end()); }

void createOutputFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(pathOf(folder), error);
    if (error) throw std::runtime_error("Cannot create folder " + folder + ": " + error.message());
}

bool outputExists(const std::string& output) {
    std::error_code error;
    // symlink_status: a link counts as there even when what it points to is not.
    return std::filesystem::exists(std::filesystem::symlink_status(pathOf(output), error));
}

std::string alreadyExists(const std::string& output) {
    return output + " already exists; give --overwrite to replace it";
}

// What the picture may cost while it is decoded and composed, from the size its header gives;
// a file whose header tells nothing fails early and costs little.
std::uint64_t pictureCost(const std::string& path) {
    const std::optional<PictureSize> size = readPictureFileSize(path);
    const std::uint64_t pixels =
        size ? static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(size->height) : 0;
    return pixels * kPeakBytesPerPixel + kFixedBytesPerPicture;
}

std::string notAPictureFile(const BatchInput& input) {
    switch (input.kind) {
    case PathKind::Missing: return input.path + " is a link to nothing";
    case PathKind::Inaccessible: return input.path + " cannot be reached";
    default: return input.path + " is a device or another special file, not a picture file";
    }
}

// The outputs this run has made, by file identity, so that no picture replaces another's splash
// screen, whatever names the output folder's file system takes for the same.
class OutputsMade {
public:
    // The input whose splash screen is at output, when this run made it.
    std::optional<std::string> madeFrom(const std::string& output) {
        const std::optional<FileIdentity> identity = fileIdentity(output);
        const std::lock_guard lock(mutex_);
        for (const auto& [made, name] : made_)
            if (identity == made) return name;
        return std::nullopt;
    }

    void add(const std::string& output, const std::string& inputName) {
        if (const std::optional<FileIdentity> identity = fileIdentity(output)) {
            const std::lock_guard lock(mutex_);
            made_.emplace_back(*identity, inputName);
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<FileIdentity, std::string>> made_;
};

struct BatchRun {
    const BatchRequest& request;
    const splash::StockPictures& stock;
    MemoryBudget& memory;
    OutputsMade& outputs;
};

struct Outcome {
    std::optional<std::string> problem; // nothing when the splash screen was made
    bool diskFull = false;
};

Outcome makeSplashScreen(const BatchInput& input, BatchRun& run) {
    if (input.kind != PathKind::RegularFile) return {notAPictureFile(input)};
    if (!input.sharesOutputWith.empty())
        return {input.output + " is already the output of " + input.sharesOutputWith +
                "; rename one of them"};
    if (const std::optional<std::string> made = run.outputs.madeFrom(input.output))
        return {input.output + " was made from " + *made + " in this run; rename one of them"};
    if (!run.request.overwrite && outputExists(input.output)) return {alreadyExists(input.output)};
    try {
        std::vector<std::uint8_t> file;
        {
            const MemoryBudget::Share share(run.memory, pictureCost(input.path));
            file = bitmapFileBytes(composeSplashScreen(run.stock.blankCanvas, run.stock,
                                                       readUserPicture(input.path, run.request.options.fit),
                                                       input.path, run.request.options),
                                   run.request.options.format);
        }
        if (run.request.overwrite) {
            writeFileSafely(input.output, file);
        } else if (!writeNewFileSafely(input.output, file)) {
            // Another program (another batch into the same folder) made it meanwhile.
            return {alreadyExists(input.output)};
        }
    } catch (const PlatformError& error) {
        return {error.what(), error.isDiskFull()};
    } catch (const std::exception& error) {
        return {error.what()};
    }
    run.outputs.add(input.output, input.name);
    return {};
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
    MemoryBudget memory(memoryForPictures());
    OutputsMade outputs;
    BatchRun run{request, stock, memory, outputs};
    // A full disk takes every later file as well: the first stops the batch.
    std::atomic<bool> diskFull{false};
    runInParallel(inputs.size(), request.jobs, [&](std::size_t index) {
        if (diskFull.load()) return;
        const BatchInput& input = inputs[index];
        const Outcome outcome = makeSplashScreen(input, run);
        if (outcome.diskFull) diskFull.store(true);
        if (outcome.problem) {
            progress.failed(input.name, *outcome.problem);
        } else {
            interrupted.countOne();
            progress.made(input.name, input.output);
        }
    });
    const std::size_t failures = progress.finish(diskFull.load() ? "the disk is full" : "");
    return failures > 0 || diskFull.load() ? 1 : 0;
}

} // namespace velmora::cli
