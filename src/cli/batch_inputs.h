#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// The picture kinds batch takes, by file-name extension in any letter case.
inline constexpr std::array<std::string_view, 4> kBatchPictureExtensions{"bmp", "png", "jpg", "jpeg"};

// One picture of the input folder and the splash screen it becomes.
struct BatchInput {
    std::string name;   // the file's own name, as messages show it
    std::string path;   // the input folder joined with the name
    std::string output; // OUTFOLDER/<name without its extension>.bmp
    // The name of an earlier input with the same output (a.jpg before a.png), compared without
    // regard to letter case so that the outcome is the same on a case-blind file system; empty
    // when the output is this input's alone.
    std::string sharesOutputWith;
};

// The pictures directly inside inFolder (regular files, or links to them, with one of the
// extensions; sub-folders are not entered), sorted by name byte for byte. Throws
// std::runtime_error "Cannot open folder <inFolder>: <reason>" when the folder cannot be read.
[[nodiscard]] std::vector<BatchInput> listBatchInputs(const std::string& inFolder, const std::string& outFolder);

} // namespace velmora::cli
