#include "win32/dpi_awareness.h"

namespace velmora {
namespace {

// Looked up at run time: the program also runs on Windows 7, which has none of these.
template <class Function> Function user32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using Context = HANDLE;
// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE.
const Context kPerMonitorV2 = reinterpret_cast<Context>(static_cast<INT_PTR>(-4));
const Context kPerMonitor = reinterpret_cast<Context>(static_cast<INT_PTR>(-3));

DpiAwareness awarenessOf(Context context) {
    static const auto awarenessFromContext =
        user32Function<int(WINAPI*)(Context)>("GetAwarenessFromDpiAwarenessContext");
    if (awarenessFromContext == nullptr || context == nullptr) return DpiAwareness::Unknown;
    const int awareness = awarenessFromContext(context);
    return awareness >= 0 && awareness <= 2 ? static_cast<DpiAwareness>(awareness) : DpiAwareness::Unknown;
}

} // namespace

DpiAwareness currentDpiAwareness() {
    static const auto threadContext = user32Function<Context(WINAPI*)()>("GetThreadDpiAwarenessContext");
    if (threadContext != nullptr) return awarenessOf(threadContext());
    static const auto processAware = user32Function<BOOL(WINAPI*)()>("IsProcessDPIAware");
    if (processAware == nullptr) return DpiAwareness::Unknown;
    return processAware() != FALSE ? DpiAwareness::System : DpiAwareness::Unaware;
}

DpiAwareness windowDpiAwareness(HWND window) {
    static const auto windowContext = user32Function<Context(WINAPI*)(HWND)>("GetWindowDpiAwarenessContext");
    return windowContext != nullptr ? awarenessOf(windowContext(window)) : DpiAwareness::Unknown;
}

DpiAwareness becomeDpiAware() {
    const DpiAwareness now = currentDpiAwareness();
    if (now != DpiAwareness::Unaware) return now;
    if (const auto setContext = user32Function<BOOL(WINAPI*)(Context)>("SetProcessDpiAwarenessContext")) {
        if (setContext(kPerMonitorV2) != FALSE || setContext(kPerMonitor) != FALSE)
            return currentDpiAwareness();
    }
    if (const auto setAware = user32Function<BOOL(WINAPI*)()>("SetProcessDPIAware")) setAware();
    return currentDpiAwareness();
}

} // namespace velmora
