#pragma once

#include "platform/system/settings_location.h"

#include <optional>
#include <string>

namespace velmora {

// The user's pictures folder, where the open dialog starts when it remembers no file; nothing
// when the system names no such folder that exists.
// On Windows the shell's Pictures known folder. Elsewhere the XDG pictures folder that
// xdg-user-dirs keeps in "$XDG_CONFIG_HOME/user-dirs.dirs" (or "$HOME/.config/user-dirs.dirs"):
// the line XDG_PICTURES_DIR="$HOME/Pictures" or XDG_PICTURES_DIR="/absolute/folder"; without
// such a line, "$HOME/Pictures". A folder that names the home folder itself is xdg-user-dirs'
// way of turning the pictures folder off, and the home folder is given then.
[[nodiscard]] std::optional<std::string>
picturesFolder(const EnvironmentLookup& environment = processEnvironment);

} // namespace velmora
