#pragma once

#include "platform/system/file_system.h"

#include <string>
#include <vector>

namespace velmora::cli {

// One picture of the input folder and the splash screen it becomes.
struct BatchInput {
    std::string name;   // the file's own name, as messages show it
    std::string path;   // the input folder joined with the name
    std::string output; // OUTFOLDER/<name without its extension>.bmp
    // What the entry is: a RegularFile, or something no picture can be read from (a device, a
    // link to nothing, an entry that cannot be reached), which is reported, not passed over.
    PathKind kind = PathKind::RegularFile;
    // The name of an earlier input with the same output (a.jpg before a.png; É.png before
    // é.jpg where the output folder folds letter case), compared as the output folder's file
    // system compares names; empty when the output is this input's alone.
    std::string sharesOutputWith;
};

// The entries directly inside inFolder whose extension names a kind the picture loader reads as
// a bitmap (BMP, PNG, JPEG, WebP, in any letter case), sorted by name byte for byte; sub-folders
// (and links to them) are not entered, and hidden files (names that begin with a full stop) are
// passed over. Throws PlatformError "Cannot open folder <inFolder>: <reason>" when the
// folder cannot be read.
[[nodiscard]] std::vector<BatchInput> listBatchInputs(const std::string& inFolder,
                                                      const std::string& outFolder);

// Throws UsageError when the output folder is the input folder, or an output already is one of
// the inputs (the same file under another name: a link), compared by file identity so that no
// spelling of a name gets past it: a splash screen must never be written over its own source.
void refuseOutputsThatAreInputs(const std::string& inFolder, const std::string& outFolder,
                                const std::vector<BatchInput>& inputs);

} // namespace velmora::cli
