#pragma once

#include <windows.h>

namespace velmora {

// An object that takes the messages of one window before the window's own procedure: the window
// is subclassed once, when the object attaches, and every message then reaches handleMessage,
// which passes what it does not handle on with defaultMessage.
class WindowProcedure {
public:
    WindowProcedure() = default;
    WindowProcedure(const WindowProcedure&) = delete;
    WindowProcedure& operator=(const WindowProcedure&) = delete;
    virtual ~WindowProcedure();

protected:
    void attach(HWND window);
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT defaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    HWND attached_ = nullptr;
};

// The front end's own window classes; each draws nothing by itself (its view paints) and lets
// DefWindowProcW do the rest until a WindowProcedure attaches.
enum class WindowKind { Form, Panel, Image };
[[nodiscard]] const wchar_t* windowClass(WindowKind kind);

} // namespace velmora
