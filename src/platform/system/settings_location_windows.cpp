#include "platform/system/settings_location.h"

#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace velmora {
namespace {

// A folder name that does not depend on the current drive or folder: "C:\..." or "\\server\...".
bool isAbsoluteFolder(std::string_view folder) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (folder.size() >= 3 && folder[1] == ':' && isSeparator(folder[2])) return true;
    return folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1]);
}

std::string roamingAppDataFromShell() {
    wchar_t* folder = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        result = windows::toUtf8(folder);
    ::CoTaskMemFree(folder);
    return result;
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const std::optional<std::wstring> wideName = windows::toWide(name);
    if (!wideName) return std::nullopt;
    std::wstring value(256, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wideName->c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return windows::toUtf8(value);
        }
        value.resize(length);
    }
}

std::string settingsFilePath(const EnvironmentLookup& environment) {
    // %APPDATA% is what the user's profile says; a relative or empty value would make the file's
    // place depend on the current folder, so the shell's own answer is taken instead.
    std::string folder = environment("APPDATA").value_or("");
    if (!isAbsoluteFolder(folder)) folder = roamingAppDataFromShell();
    if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
    return folder + "Velmora\\" + std::string(kSettingsFileName);
}

} // namespace velmora
