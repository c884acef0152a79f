#include "platform/system/stock_picture_folder.h"

#include "platform/system/file_system.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>

namespace velmora {
namespace {

// The folder that holds the running program, or "" when the system does not say.
std::string runningProgramFolder() {
    // GetModuleFileNameW fills a buffer that is too small and returns its size: ask for twice it.
    const std::optional<std::wstring> program = windows::wideTextOf([](wchar_t* buffer, unsigned long size) {
        const unsigned long length = ::GetModuleFileNameW(nullptr, buffer, size);
        return length == size ? size * 2 : length;
    });
    if (!program) return {};
    const std::size_t separator = program->find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    return windows::toUtf8(program->substr(0, separator));
}

} // namespace

// Programs and their data are installed together on Windows: the folder beside the program is
// the installed data folder.
std::vector<std::string> stockPictureFolderCandidates() {
    const std::string name(kStockPictureFolderName);
    std::vector<std::string> candidates{joinPath(".", name)};
    if (const std::string programFolder = runningProgramFolder(); !programFolder.empty())
        candidates.push_back(joinPath(programFolder, name));
    return candidates;
}

} // namespace velmora
