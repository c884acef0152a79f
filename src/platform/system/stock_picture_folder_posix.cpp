#include "platform/system/stock_picture_folder.h"

#include "platform/system/file_system.h"

#include <filesystem>
#include <system_error>

namespace velmora {
namespace {

// The folder that holds the running program, or "" when the system does not say.
std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return {};
    return program.parent_path();
}

} // namespace

std::vector<std::string> stockPictureFolderCandidates() {
    const std::string name(kStockPictureFolderName);
    std::vector<std::string> candidates{joinPath(".", name)};
    const std::filesystem::path programFolder = runningProgramFolder();
    if (programFolder.empty()) return candidates;
    candidates.push_back((programFolder / name).string());
    // The build system gives the data folder's place relative to the programs' folder
    // ("../share/velmora" for the usual bin and share).
    candidates.push_back(
        (programFolder / VELMORA_DATA_FROM_PROGRAM_FOLDER / name).lexically_normal().string());
    return candidates;
}

} // namespace velmora
