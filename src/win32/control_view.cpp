#include "win32/control_view.h"

#include "win32/view_style.h"

#include <commctrl.h>

#include <stdexcept>

namespace velmora {
namespace {

constexpr const wchar_t* kViewProperty = L"VelmoraView";
// No child may have the identifier of IDOK or IDCANCEL: the dialog keys send those to the window.
constexpr int kChildIdentifier = 100;

HWND childThatSent(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    default: return nullptr;
    }
}

bool containsFocus(HWND window) {
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == window || IsChild(window, focus));
}

} // namespace

ControlView::ControlView(Application& application, Control& control, HWND window)
    : application_(application), control_(control), window_(window), scale_(windowScale(window)),
      font_(win32Font(control.font(), scale_)) {
    if (window == nullptr)
        throw std::runtime_error("cannot create the window of control '" + control.name() + "'");
    SetPropW(window, kViewProperty, this);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    control_.setObserver(this);
}

ControlView::~ControlView() {
    if (control_.observer() == this) control_.setObserver(nullptr);
}

ControlView* ControlView::of(HWND window) {
    return static_cast<ControlView*>(GetPropW(window, kViewProperty));
}

void ControlView::adopt(HWND window) {
    SetPropW(window, kViewProperty, this);
    companions_.push_back(window);
}

std::optional<LRESULT> ControlView::notification(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT)
        return colours(reinterpret_cast<HDC>(wParam));
    return std::nullopt;
}

LRESULT ControlView::colours(HDC dc) {
    const COLORREF background = win32Colour(control_.colour());
    if (background_.get() == nullptr) background_ = GdiObject<HBRUSH>(CreateSolidBrush(background));
    SetTextColor(dc, win32Colour(control_.font().colour));
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(background_.get());
}

void ControlView::controlChanged(Control&, ControlProperty property) {
    HWND window = window_.get();
    switch (property) {
    case ControlProperty::Bounds: place(); break;
    case ControlProperty::Visible:
        if (!control_.visible()) moveFocusAwayFrom(window);
        ShowWindow(window, control_.visible() ? SW_SHOWNA : SW_HIDE);
        for (HWND companion : companions_) ShowWindow(companion, control_.visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case ControlProperty::Enabled:
        if (!control_.enabled()) moveFocusAwayFrom(window);
        EnableWindow(window, control_.enabled() ? TRUE : FALSE);
        for (HWND companion : companions_) EnableWindow(companion, control_.enabled() ? TRUE : FALSE);
        break;
    case ControlProperty::Focus: SetFocus(window); break;
    default: showProperty(property); break;
    }
}

void ControlView::place() {
    const RECT shown = screenRect();
    MoveWindow(window_.get(), shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
               TRUE);
}

RECT ControlView::screenRect() const {
    const Rect shown =
        scale_.toScreen(Rect{control_.left(), control_.top(), control_.left() + control_.width(),
                             control_.top() + control_.height()});
    return {shown.left, shown.top, shown.right, shown.bottom};
}

void ControlView::rescale(const ScreenScale& scale) {
    if (scale == scale_) return;
    scale_ = scale;
    font_ = win32Font(control_.font(), scale_);
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place();
    InvalidateRect(window_.get(), nullptr, TRUE);
}

void ControlView::showAll() {
    for (const ControlProperty property : kControlStateProperties) controlChanged(control_, property);
}

HWND createChildWindow(const wchar_t* className, DWORD style, DWORD extendedStyle, HWND parent,
                       const Control& control) {
    if (control.tabStop()) style |= WS_TABSTOP;
    const ScreenScale scale = windowScale(parent);
    const Rect shown = scale.toScreen(Rect{control.left(), control.top(), control.left() + control.width(),
                                           control.top() + control.height()});
    return CreateWindowExW(extendedStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, shown.left,
                           shown.top, shown.right - shown.left, shown.bottom - shown.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildIdentifier)),
                           GetModuleHandleW(nullptr), nullptr);
}

std::optional<LRESULT> forwardToChildView(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND child = childThatSent(message, wParam, lParam);
    if (child == nullptr) return std::nullopt;
    ControlView* view = ControlView::of(child);
    if (view == nullptr) return std::nullopt;
    return view->notification(message, wParam, lParam);
}

void moveFocusAwayFrom(HWND window) {
    if (!containsFocus(window)) return;
    const HWND root = GetAncestor(window, GA_ROOT);
    // The next control after it in the tab order that is visible and enabled; none: the window itself.
    HWND next = GetNextDlgTabItem(root, window, FALSE);
    if (next == nullptr || next == window || IsChild(window, next)) next = root;
    SetFocus(next);
}

} // namespace velmora
