#include "platform/system/settings_location.h"

#include "platform/system/known_folder_windows.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>

namespace velmora {
namespace {

// A folder name that does not depend on the current drive or folder: "C:\..." or "\\server\...".
bool isAbsoluteFolder(std::string_view folder) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (folder.size() >= 3 && folder[1] == ':' && isSeparator(folder[2])) return true;
    return folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1]);
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const std::optional<std::wstring> wideName = windows::toWide(name);
    if (!wideName) return std::nullopt;
    const std::optional<std::wstring> value =
        windows::wideTextOf([&wideName](wchar_t* buffer, unsigned long size) {
            ::SetLastError(ERROR_SUCCESS);
            return ::GetEnvironmentVariableW(wideName->c_str(), buffer, size);
        });
    if (value) return windows::toUtf8(*value);
    // 0 is also the length of an empty value, which leaves no error behind.
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
}

std::string settingsFilePath(const EnvironmentLookup& environment) {
    // %APPDATA% is what the user's profile says; a relative or empty value would make the file's
    // place depend on the current folder, so the shell's own answer is taken instead.
    std::string folder = environment("APPDATA").value_or("");
    if (!isAbsoluteFolder(folder)) folder = windows::knownFolder(FOLDERID_RoamingAppData).value_or("");
    if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
    return folder + "Velmora\\" + std::string(kSettingsFileName);
}

} // namespace velmora
