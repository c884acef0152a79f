#include "platform/system/file_system.h"
#include "platform/system/known_folder_windows.h"
#include "platform/system/simulator_folder.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>

#include <vector>

namespace velmora {
namespace {

// Where the simulator's setup records its folder, and the folder it proposes.
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0";
constexpr wchar_t kSetupValue[] = L"EXE Path";
constexpr std::string_view kDefaultInstallation = "Microsoft Games\\FS2002";

// The text of the setup's value in one view of one registry root, or nothing.
std::optional<std::string> recordedFolder(HKEY root, REGSAM view) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, kSetupKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::string> folder;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, kSetupValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size < (1u << 16)) {
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
        if (::RegQueryValueExW(key, kSetupValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                               &size) == ERROR_SUCCESS) {
            std::wstring value(text.data()); // the stored text need not end in a null
            if (type == REG_EXPAND_SZ)
                if (const auto expanded =
                        windows::wideTextOf([&value](wchar_t* buffer, unsigned long length) {
                            return ::ExpandEnvironmentStringsW(value.c_str(), buffer, length);
                        }))
                    value = expanded->c_str(); // the length returned counts the null
            folder = windows::toUtf8(value);
        }
    }
    ::RegCloseKey(key);
    return folder;
}

} // namespace

std::optional<SimulatorFolder> simulatorFolderIn(const std::string& installationFolder) {
    // Windows' file names ignore letter case already.
    const std::string uires = joinPath(installationFolder, "UIRES");
    if (pathKind(uires) != PathKind::Directory) return std::nullopt;
    const std::string splashScreens = joinPath(uires, "SplashScreens");
    return SimulatorFolder{uires, pathKind(splashScreens) == PathKind::Directory ? splashScreens : ""};
}

std::optional<SimulatorFolder> findSimulatorFolder(const EnvironmentLookup& environment) {
    std::vector<std::string> installations;
    // The setup is a 32-bit program: on 64-bit Windows its key lies in the 32-bit view.
    for (const auto& [root, view] : {std::pair{HKEY_LOCAL_MACHINE, REGSAM(KEY_WOW64_32KEY)},
                                     {HKEY_LOCAL_MACHINE, REGSAM(KEY_WOW64_64KEY)},
                                     {HKEY_CURRENT_USER, REGSAM(0)}})
        if (auto folder = recordedFolder(root, view)) installations.push_back(std::move(*folder));
    // Program Files (x86) first, where the 32-bit setup installs on 64-bit Windows; ProgramW6432
    // names the 64-bit folder also to a 32-bit build of this program.
    std::vector<std::string> programFiles{windows::knownFolder(FOLDERID_ProgramFilesX86).value_or(""),
                                          windows::knownFolder(FOLDERID_ProgramFiles).value_or(""),
                                          environment("ProgramW6432").value_or("")};
    for (const std::string& folder : programFiles)
        if (!folder.empty()) installations.push_back(joinPath(folder, std::string(kDefaultInstallation)));

    for (const std::string& installation : installations)
        if (auto found = simulatorFolderIn(installation)) return found;
    return std::nullopt;
}

} // namespace velmora
