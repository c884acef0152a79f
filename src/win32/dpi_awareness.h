#pragma once

#include <windows.h>

namespace velmora {

// How the system scales the program's windows, as Windows names it (DPI_AWARENESS).
enum class DpiAwareness { Unknown = -1, Unaware = 0, System = 1, PerMonitor = 2 };

// What the system says of the calling thread's windows: GetAwarenessFromDpiAwarenessContext of
// the thread's context where the system knows it (Windows 10 1607 and later), else whether the
// process is DPI aware at all.
[[nodiscard]] DpiAwareness currentDpiAwareness();

// The same, of another window (of any process); Unknown where the system cannot tell.
[[nodiscard]] DpiAwareness windowDpiAwareness(HWND window);

// Asked at start: the manifest makes the program per-monitor aware (v2), or system aware before
// Windows 10 (1703). Where the system took no notice of it, the program asks for the same at run
// time, so Windows never stretches its windows as a bitmap. Returns the awareness it ends with.
DpiAwareness becomeDpiAware();

} // namespace velmora
