#pragma once

// Reading Wine's registry files: the text files system.reg (HKEY_LOCAL_MACHINE) and user.reg
// (HKEY_CURRENT_USER) in a Wine prefix, which Wine writes as "[Key\\Path] stamp" lines, each
// followed by its values as "\"Name\"=\"text\"" lines, with backslash escapes in both.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The text of the value valueName of the key keyPath (its components joined by single
// backslashes, relative to the file's root, as "Software\\Microsoft"), in UTF-8; letter case is
// ignored in both names, as the registry ignores it. Nothing when the key or the value is
// missing or the value is not text (REG_SZ or REG_EXPAND_SZ, left unexpanded).
[[nodiscard]] std::optional<std::string> wineRegistryText(std::string_view fileText, std::string_view keyPath,
                                                          std::string_view valueName);

} // namespace velmora
