#include "win32/win32_desktop.h"

#include <windows.h>

namespace velmora {

int Win32Desktop::desktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }

int Win32Desktop::desktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

} // namespace velmora
