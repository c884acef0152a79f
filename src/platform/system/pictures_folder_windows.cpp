#include "platform/system/pictures_folder.h"

#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace velmora {

std::optional<std::string> picturesFolder(const EnvironmentLookup&) {
    // The user may have moved the folder (to another drive, into OneDrive): the shell knows where.
    wchar_t* folder = nullptr;
    std::optional<std::string> result;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder)))
        result = windows::toUtf8(folder);
    ::CoTaskMemFree(folder);
    return result;
}

} // namespace velmora
