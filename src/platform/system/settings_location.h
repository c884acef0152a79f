#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The settings file's own name, and the name its messages show.
inline constexpr std::string_view kSettingsFileName = "KTLW-VMR.cfg";

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
[[nodiscard]] std::optional<std::string> processEnvironment(const std::string& name);

// Where the settings file lives: the user's configuration folder, the same for every run.
// On Windows "%APPDATA%\Velmora\KTLW-VMR.cfg", with the shell's roaming application-data folder
// when APPDATA is unset or not an absolute path. Elsewhere "$XDG_CONFIG_HOME/velmora/KTLW-VMR.cfg" when
// XDG_CONFIG_HOME is an absolute path, else
// "$HOME/.config/velmora/KTLW-VMR.cfg", with the home folder from the password database when
// HOME is unset or empty (and "/" when even that has none).
[[nodiscard]] std::string settingsFilePath(const EnvironmentLookup& environment = processEnvironment);

} // namespace velmora
