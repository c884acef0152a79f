#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kBatchUsage =
    "batch INFOLDER OUTFOLDER [--jobs N] [--overwrite] [the compose options from --data on]";

// Makes OUTFOLDER/<name>.bmp of every picture directly in INFOLDER (BMP, PNG, JPEG or WebP, sorted by
// name), each exactly as compose makes it with the same options, on --jobs threads (one per
// processor by default, at most two per processor and 64 in all), decoding no more pictures at once than half
// the memory holds. A file that fails is reported with its name and the rest go on; an existing output is
// left alone unless --overwrite is given, and so is an output that an earlier input already
// claims (the same name without extension, as the output folder compares names) or that this
// run made. A full disk stops the batch at once. OUTFOLDER is created when missing. Returns 1
// when any file failed or the batch stopped, else 0; throws UsageError for unusable arguments
// and std::runtime_error when a folder cannot be read or created.
int runBatch(std::span<const std::string> arguments);

} // namespace velmora::cli
