#include "platform/ascii_case.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "platform/system/simulator_folder.h"
#include "platform/system/wine_registry_posix.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

// Bounds that keep one odd prefix from costing much: a registry file is read up to this size
// (a prefix with many programs has a system.reg of a few MiB), a Lutris game file up to the
// smaller one, and only so many prefixes are taken from each Wine front end's folder.
constexpr std::uint64_t kRegistryFileLimit = 64u << 20;
constexpr std::uint64_t kLutrisGameFileLimit = 64u << 10;
constexpr std::size_t kPrefixesPerFrontEnd = 64;

// Where the simulator's setup records its folder, and the folder it proposes.
constexpr std::string_view kSetupKey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0";
constexpr std::string_view kSetupKey32BitView =
    "Software\\Wow6432Node\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0";
constexpr std::string_view kSetupValue = "EXE Path";
constexpr std::string_view kDefaultInstallation = "Microsoft Games/FS2002";

std::string joined(const std::string& folder, std::string_view name) {
    return folder.ends_with('/') ? folder + std::string(name) : folder + '/' + std::string(name);
}

// The entry of folder called name, whatever its letter case (Windows programs under Wine make
// and name folders without regard to case): the exact name first, else the first entry in name
// order that differs only in case. Nothing when there is none or the folder cannot be read.
std::optional<std::string> entryIgnoringCase(const std::string& folder, std::string_view name) {
    const std::string exact = joined(folder, name);
    if (pathKind(exact) != PathKind::Missing) return exact;
    std::error_code error;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringAsciiCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    return joined(folder, *std::ranges::min_element(matches));
}

// A folder given as components below a start folder, each found whatever its case.
std::optional<std::string> folderBelow(std::string folder, std::string_view relative, char separator) {
    while (!relative.empty()) {
        const std::size_t end = relative.find(separator);
        const std::string_view component = relative.substr(0, end);
        relative = end == std::string_view::npos ? std::string_view() : relative.substr(end + 1);
        if (component.empty() || component == ".") continue;
        auto entry = entryIgnoringCase(folder, component);
        if (!entry) return std::nullopt;
        folder = std::move(*entry);
    }
    return pathKind(folder) == PathKind::Directory ? std::optional(folder) : std::nullopt;
}

// The prefix's own folder for a Windows path such as "C:\Program Files\...": drive_c for C:
// (the name a user knows), the prefix's dosdevices link for any other drive.
std::optional<std::string> folderInPrefix(const std::string& prefix, std::string_view windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':') return std::nullopt;
    const char drive = lowerAscii(windowsPath[0]);
    if (drive < 'a' || drive > 'z') return std::nullopt;
    const std::string root = drive == 'c' ? prefix + "/drive_c" : prefix + "/dosdevices/" + drive + ':';
    return folderBelow(root, windowsPath.substr(2), '\\');
}

std::optional<std::string> registryText(const std::string& file, std::string_view key) {
    try {
        const std::vector<std::uint8_t> bytes = readFileUpTo(file, kRegistryFileLimit);
        return wineRegistryText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                key, kSetupValue);
    } catch (const PlatformError&) {
        return std::nullopt; // an unreadable registry file: the default folders may still be read
    }
}

std::optional<SimulatorFolder> simulatorInPrefix(const std::string& prefix) {
    const std::string machine = prefix + "/system.reg";
    const std::string user = prefix + "/user.reg";
    for (const auto& [file, key] :
         {std::pair{machine, kSetupKey32BitView}, {machine, kSetupKey}, {user, kSetupKey}}) {
        const auto recorded = registryText(file, key);
        if (!recorded) continue;
        if (const auto installation = folderInPrefix(prefix, *recorded))
            if (auto found = simulatorFolderIn(*installation)) return found;
    }
    for (const std::string_view programFiles : {"Program Files (x86)", "Program Files"})
        if (const auto installation =
                folderBelow(prefix + "/drive_c",
                            std::string(programFiles) + '/' + std::string(kDefaultInstallation), '/'))
            if (auto found = simulatorFolderIn(*installation)) return found;
    return std::nullopt;
}

// The sub-folders of folder in name order, at most kPrefixesPerFrontEnd of them, each with rest
// appended ("pfx" for Proton).
std::vector<std::string> subFolders(const std::string& folder, std::string_view rest = {}) {
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::ranges::sort(names);
    std::vector<std::string> folders;
    for (const std::string& name : names) {
        if (folders.size() == kPrefixesPerFrontEnd) break;
        std::string candidate = joined(folder, name);
        if (!rest.empty()) candidate = joined(candidate, rest);
        if (pathKind(candidate) == PathKind::Directory) folders.push_back(std::move(candidate));
    }
    return folders;
}

// The prefixes Lutris's game files name ("  prefix: /home/me/Games/fs2002").
std::vector<std::string> lutrisPrefixes(const std::string& gamesFolder) {
    std::vector<std::string> prefixes;
    std::error_code error;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(gamesFolder, error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".yml") files.push_back(it->path().string());
    std::ranges::sort(files);
    for (const std::string& file : files) {
        if (prefixes.size() == kPrefixesPerFrontEnd) break;
        std::vector<std::uint8_t> bytes;
        try {
            bytes = readFileUpTo(file, kLutrisGameFileLimit);
        } catch (const PlatformError&) {
            continue;
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
            if (!line.starts_with("prefix:")) continue;
            line.remove_prefix(7);
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
            while (line.ends_with(' ') || line.ends_with('\r')) line.remove_suffix(1);
            if (line.size() >= 2 && (line.front() == '\'' || line.front() == '"') &&
                line.back() == line.front())
                line = line.substr(1, line.size() - 2);
            if (line.starts_with('/')) prefixes.emplace_back(line);
            break;
        }
    }
    return prefixes;
}

// Every Wine prefix to look in, in the order they are looked in.
std::vector<std::string> winePrefixes(const EnvironmentLookup& environment) {
    std::vector<std::string> prefixes;
    const auto add = [&prefixes](std::vector<std::string> more) {
        prefixes.insert(prefixes.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    };
    const auto absolute = [&environment](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && value->starts_with('/')) return value;
        return std::nullopt;
    };

    if (const auto prefix = absolute("WINEPREFIX")) prefixes.push_back(*prefix);
    const auto home = absolute("HOME");
    if (!home) return prefixes;
    const std::string dataHome = absolute("XDG_DATA_HOME").value_or(joined(*home, ".local/share"));
    const std::string configHome = absolute("XDG_CONFIG_HOME").value_or(joined(*home, ".config"));

    prefixes.push_back(joined(*home, ".wine"));
    add(subFolders(joined(dataHome, "bottles/bottles")));
    add(subFolders(joined(*home, ".var/app/com.usebottles.bottles/data/bottles/bottles")));
    add(lutrisPrefixes(joined(configHome, "lutris/games")));
    add(lutrisPrefixes(joined(dataHome, "lutris/games")));
    add(subFolders(joined(*home, "Games")));
    add(subFolders(joined(*home, ".PlayOnLinux/wineprefix")));
    add(subFolders(joined(*home, ".cxoffice")));
    add(subFolders(joined(dataHome, "Steam/steamapps/compatdata"), "pfx"));
    add(subFolders(joined(*home, ".steam/steam/steamapps/compatdata"), "pfx"));
    add(subFolders(joined(*home, ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata"),
                   "pfx"));
    return prefixes;
}

} // namespace

std::optional<SimulatorFolder> simulatorFolderIn(const std::string& installationFolder) {
    const auto uires = folderBelow(installationFolder, "UIRES", '/');
    if (!uires) return std::nullopt;
    return SimulatorFolder{*uires, folderBelow(*uires, "SplashScreens", '/').value_or("")};
}

std::optional<SimulatorFolder> findSimulatorFolder(const EnvironmentLookup& environment) {
    std::vector<FileIdentity> seen; // ~/.steam/steam is a link to a Steam folder listed as well
    for (const std::string& prefix : winePrefixes(environment)) {
        const auto identity = fileIdentity(prefix);
        if (!identity || std::ranges::find(seen, *identity) != seen.end()) continue;
        seen.push_back(*identity);
        if (auto found = simulatorInPrefix(prefix)) return found;
    }
    return std::nullopt;
}

} // namespace velmora
