#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The whole content of a file. Throws PlatformError "Cannot open file <fileName>" (the name
// exactly as passed) when it cannot be opened, and "Stream read error" when reading fails.
std::vector<std::uint8_t> readWholeFile(const std::string& fileName);

// Replaces (or creates) fileName with bytes so that the file is at every moment either its old
// self or completely the new content: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target. On any failure the temporary file is
// removed and the target stays as it was.
// Throws "Cannot create file <fileName>" when the file cannot be created or replaced, and
// "Stream write error" when writing fails part-way (a full disk, a file-size limit).
void replaceFileAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes);

} // namespace velmora
