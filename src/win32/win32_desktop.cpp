#include "win32/win32_desktop.h"

#include "win32/view_style.h"

#include <windows.h>

namespace velmora {

// In layout pixels, as the forms' places are: the fixed offsets of the placement rules then
// scale with everything else.
int Win32Desktop::desktopWidth() const {
    return windowScale(nullptr).toLayout(GetSystemMetrics(SM_CXVIRTUALSCREEN));
}

int Win32Desktop::desktopHeight() const {
    return windowScale(nullptr).toLayout(GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

} // namespace velmora
