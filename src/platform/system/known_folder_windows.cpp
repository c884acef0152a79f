#include "platform/system/known_folder_windows.h"

#include "platform/system/wide_text_windows.h"

namespace velmora::windows {

std::optional<std::string> knownFolder(const KNOWNFOLDERID& id) {
    wchar_t* folder = nullptr;
    std::optional<std::string> result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder))) result = toUtf8(folder);
    ::CoTaskMemFree(folder);
    return result;
}

} // namespace velmora::windows
