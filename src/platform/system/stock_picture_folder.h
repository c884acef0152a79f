#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The stock pictures' folder's own name.
inline constexpr std::string_view kStockPictureFolderName = "VMR-data";

// The folders the stock pictures may be in, in the order they are tried:
// - VMR-data in the current folder, where the program has always looked, so a folder the user
//   keeps beside their work wins;
// - VMR-data beside the running program: an unpacked zip, a Windows installation, a build tree;
// - where programs and data are installed apart (Linux), the installed data folder
//   (<prefix>/share/velmora/VMR-data for the program in <prefix>/bin), found from the program's
//   own place, so a moved installation finds its own pictures.
// A folder the system cannot tell (the program's place unknown) is left out.
[[nodiscard]] std::vector<std::string> stockPictureFolderCandidates();

// The first candidate that is a folder; the first candidate when none is, so that the message
// for missing stock pictures names the current folder's VMR-data, where they are looked for
// first.
[[nodiscard]] std::string
stockPictureFolder(const std::vector<std::string>& candidates = stockPictureFolderCandidates());

} // namespace velmora
