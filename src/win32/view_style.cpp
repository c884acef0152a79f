#include "win32/view_style.h"

#include "platform/system/wide_text_windows.h"

#include <string>

namespace velmora {

GdiObject<HFONT> win32Font(const Font& font, const ScreenScale& scale) {
    const ScaledFont scaled = scaledFont(font.name.c_str(), font.height, scale);
    return GdiObject<HFONT>(CreateFontW(scaled.screenHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                        windowText(scaled.face).c_str()));
}

ScreenScale windowScale(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr && window != nullptr)
        return ScreenScale(static_cast<int>(dpiForWindow(window)));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ScreenScale(dpi);
}

SIZE clientSizeInLayout(HWND window, const ScreenScale& scale) {
    RECT client{};
    GetClientRect(window, &client);
    return {scale.toLayout(client.right), scale.toLayout(client.bottom)};
}

std::wstring windowText(std::string_view text) { return windows::toWide(text).value_or(std::wstring()); }

COLORREF win32Colour(const Colour& colour) {
    switch (colour.systemColour) {
    case Colour::System::BtnFace: return GetSysColor(COLOR_BTNFACE);
    case Colour::System::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case Colour::System::Window: return GetSysColor(COLOR_WINDOW);
    case Colour::System::None: break;
    }
    return RGB(colour.red, colour.green, colour.blue);
}

SIZE textExtent(HFONT font, const std::wstring& text) {
    SIZE size{0, 0};
    HDC screen = GetDC(nullptr);
    const HGDIOBJ original = SelectObject(screen, font);
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, original);
    ReleaseDC(nullptr, screen);
    return size;
}

} // namespace velmora
