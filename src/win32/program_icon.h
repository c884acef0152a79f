#pragma once

#include <windows.h>

namespace velmora {

// The program's icon, "MAINICON" from the program file's resources: it stands in the title bars
// of the program's windows and on its taskbar entry. Shared; never destroyed.
[[nodiscard]] HICON programIcon();

} // namespace velmora
