#include "platform/system/pictures_folder.h"

#include "platform/system/file_system.h"

#include <fstream>
#include <string_view>

namespace velmora {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR=";

std::string userDirsFile(const EnvironmentLookup& environment, const std::string& home) {
    if (const auto configHome = environment("XDG_CONFIG_HOME"); configHome && configHome->starts_with('/'))
        return *configHome + "/user-dirs.dirs";
    return home + "/.config/user-dirs.dirs";
}

// The quoted value of a user-dirs line, its backslash escapes undone; nothing when the line is
// not a quoted value.
std::optional<std::string> quotedValue(std::string_view text) {
    if (text.size() < 2 || text.front() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') return value;
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
    }
    return std::nullopt;
}

// The folder the line names: "$HOME/..." below the home folder, or an absolute one.
std::optional<std::string> picturesFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream lines(file);
    std::string line;
    std::optional<std::string> found;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kPicturesKey.size(), kPicturesKey) != 0)
            continue;
        const std::optional<std::string> value =
            quotedValue(std::string_view(line).substr(start + kPicturesKey.size()));
        if (!value) continue;
        // As the shell that sources the file, the last line wins.
        if (value->starts_with("$HOME"))
            found = home + value->substr(5);
        else if (value->starts_with('/'))
            found = *value;
    }
    return found;
}

} // namespace

std::optional<std::string> picturesFolder(const EnvironmentLookup& environment) {
    const std::string home = environment("HOME").value_or("");
    if (!home.starts_with('/')) return std::nullopt;
    const std::string folder =
        picturesFromUserDirs(userDirsFile(environment, home), home).value_or(home + "/Pictures");
    if (pathKind(folder) == PathKind::Directory) return folder;
    if (pathKind(home) == PathKind::Directory) return home;
    return std::nullopt;
}

} // namespace velmora
