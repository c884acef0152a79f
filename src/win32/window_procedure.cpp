#include "win32/window_procedure.h"

#include "win32/program_icon.h"

#include <commctrl.h>

#include <stdexcept>

namespace velmora {
namespace {

constexpr UINT_PTR kSubclassId = 1;

} // namespace

WindowProcedure::~WindowProcedure() {
    if (attached_ != nullptr && IsWindow(attached_)) RemoveWindowSubclass(attached_, &procedure, kSubclassId);
}

void WindowProcedure::attach(HWND window) {
    if (!SetWindowSubclass(window, &procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        throw std::runtime_error("cannot take the messages of a window");
    attached_ = window;
}

LRESULT WindowProcedure::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultMessage(window, message, wParam, lParam);
}

LRESULT WindowProcedure::defaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProcedure::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
    auto* object = reinterpret_cast<WindowProcedure*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &procedure, kSubclassId);
        object->attached_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return object->handleMessage(window, message, wParam, lParam);
}

const wchar_t* windowClass(WindowKind kind) {
    struct ClassInfo {
        const wchar_t* name;
        UINT style;
    };
    static const ClassInfo classes[] = {
        {L"VelmoraForm", CS_DBLCLKS},
        {L"VelmoraPanel", CS_HREDRAW | CS_VREDRAW},
        {L"VelmoraImage", CS_HREDRAW | CS_VREDRAW},
    };
    const ClassInfo& info = classes[static_cast<int>(kind)];
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (GetClassInfoExW(instance, info.name, &existing)) return info.name;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = info.style;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = programIcon();
    windowClass.lpszClassName = info.name;
    if (RegisterClassExW(&windowClass) == 0) throw std::runtime_error("cannot register a window class");
    return info.name;
}

} // namespace velmora
