#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The application title, which labels the taskbar entry and captions every error box: the
// program file's name without its folder (after the last "/" or "\"), cut before its first full
// stop, with every character after the first in lower case. "C:\VMR\VELMORA.EXE" gives
// "Velmora"; "/usr/bin/velmora" gives "velmora", its first character left as it is.
[[nodiscard]] std::string applicationTitle(std::string_view programPath);

} // namespace velmora
