#pragma once

// Where the shell keeps one of the user's or the system's known folders (Windows builds only).

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace velmora::windows {

// The folder as the shell knows it, wherever the user has moved it (to another drive, into
// OneDrive); nothing when the shell has no such folder.
[[nodiscard]] std::optional<std::string> knownFolder(const KNOWNFOLDERID& id);

} // namespace velmora::windows
