#include "win32/focus_frame.h"

#include "win32/control_view.h"
#include "win32/view_style.h"
#include "win32/win32_handles.h"

namespace velmora {
namespace {

constexpr int kFrameWidth = 2;

// The frame's rectangle in the parent's client area: the control's window grown by the width.
RECT frameAround(HWND control, HWND parent, int width) {
    RECT area{};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    InflateRect(&area, width, width);
    return area;
}

int frameWidth(HWND window) { return windowScale(window).toScreen(kFrameWidth); }

// A control window of the program, with a parent that draws the frame.
bool framedControl(HWND window) {
    return window != nullptr && ControlView::of(window) != nullptr && GetParent(window) != nullptr;
}

void repaintFrameOf(HWND control) {
    if (!framedControl(control) || !IsWindow(control)) return;
    const HWND parent = GetParent(control);
    const RECT area = frameAround(control, parent, frameWidth(parent));
    InvalidateRect(parent, &area, TRUE);
}

HWND framedFocus = nullptr;

} // namespace

void drawFocusFrame(HWND parent, HDC dc) {
    const HWND focus = GetFocus();
    if (!framedControl(focus) || GetParent(focus) != parent || !IsWindowVisible(focus)) return;
    const int width = frameWidth(parent);
    const RECT outer = frameAround(focus, parent, width);
    const GdiObject<HBRUSH> highlight(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT)));
    const RECT bands[] = {
        {outer.left, outer.top, outer.right, outer.top + width},
        {outer.left, outer.bottom - width, outer.right, outer.bottom},
        {outer.left, outer.top + width, outer.left + width, outer.bottom - width},
        {outer.right - width, outer.top + width, outer.right, outer.bottom - width},
    };
    for (const RECT& band : bands) FillRect(dc, &band, highlight.get());
}

void followFocus() {
    const HWND focus = GetFocus();
    if (focus == framedFocus) return;
    repaintFrameOf(framedFocus);
    framedFocus = focus;
    repaintFrameOf(framedFocus);
}

} // namespace velmora
