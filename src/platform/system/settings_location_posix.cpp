#include "platform/system/settings_location.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

std::string homeFromPasswordDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
    return found->pw_dir;
}

std::string joined(std::string folder, std::string_view rest) {
    if (!folder.ends_with('/')) folder += '/';
    return folder += rest;
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string settingsFilePath(const EnvironmentLookup& environment) {
    const std::string inFolder = "velmora/" + std::string(kSettingsFileName);

    // A relative XDG_CONFIG_HOME is invalid and must be ignored: it would make the file's place
    // depend on the current folder.
    if (const auto configHome = environment("XDG_CONFIG_HOME"); configHome && configHome->starts_with('/'))
        return joined(*configHome, inFolder);

    std::string home = environment("HOME").value_or("");
    if (home.empty()) home = homeFromPasswordDatabase();
    if (home.empty()) home = "/";
    return joined(joined(home, ".config"), inFolder);
}

} // namespace velmora
