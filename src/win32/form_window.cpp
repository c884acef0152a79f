#include "win32/form_window.h"

#include "platform/controls/form.h"
#include "platform/system/wide_text_windows.h"
#include "win32/control_view.h"
#include "win32/control_views.h"
#include "win32/focus_frame.h"
#include "win32/view_style.h"

#include <shellapi.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr const wchar_t* kFormProperty = L"VelmoraFormWindow";

DWORD windowStyle(const Form& form) {
    if (form.borderStyle() == BorderStyle::Sizeable && form.minimizeAndMaximizeButtons())
        return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (form.borderStyle() == BorderStyle::Sizeable) style |= WS_THICKFRAME;
    if (form.minimizeAndMaximizeButtons()) style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return style;
}

constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;

// The outer size on a screen of that scale: a window with a single border keeps the layout's
// client size, scaled; a sizeable one the layout's outer size, the size it has in the normal
// state, scaled.
SIZE outerSizeOnScreen(const Form& form, const ScreenScale& scale) {
    if (form.borderStyle() != BorderStyle::Single)
        return {scale.toScreen(form.width()), scale.toScreen(form.height())};
    RECT outer{0, 0, scale.toScreen(form.clientWidth()), scale.toScreen(form.clientHeight())};
    // The frame at the window's own DPI where the system can tell it (Windows 10 1607 and later).
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi != nullptr)
        adjustForDpi(&outer, windowStyle(form), FALSE, kExtendedStyle, static_cast<UINT>(scale.dpi()));
    else
        AdjustWindowRectEx(&outer, windowStyle(form), FALSE, kExtendedStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// The window is made first and sized after, at the scale of the screen it landed on.
HWND createFormWindow(const Form& form, HWND owner) {
    const HWND window = CreateWindowExW(kExtendedStyle, windowClass(WindowKind::Form),
                                        windowText(form.caption()).c_str(), windowStyle(form), form.left(),
                                        form.top(), 0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) throw std::runtime_error("cannot create the window of form '" + form.name() + "'");
    const ScreenScale scale = windowScale(window);
    const SIZE outer = outerSizeOnScreen(form, scale);
    SetWindowPos(window, nullptr, scale.toScreen(form.left()), scale.toScreen(form.top()), outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return window;
}

struct WindowsToDisable {
    HWND modal;
    std::vector<HWND> found;
};

BOOL CALLBACK collectEnabledWindow(HWND window, LPARAM state) {
    auto& windows = *reinterpret_cast<WindowsToDisable*>(state);
    if (window != windows.modal && IsWindowVisible(window) && IsWindowEnabled(window))
        windows.found.push_back(window);
    return TRUE;
}

} // namespace

FormWindow::FormWindow(Application& application, Form& form, HWND owner, const DrawnByWindow& drawnByWindow)
    : application_(application), form_(form), window_(createFormWindow(form, owner)),
      scale_(windowScale(window_.get())) {
    SetPropW(window_.get(), kFormProperty, this);
    attach(window_.get());
    reportFrame();
    views_ = buildControlViews(application, form, window_.get(), drawnByWindow);
    EnableWindow(window_.get(), form.enabled() ? TRUE : FALSE);
    DragAcceptFiles(window_.get(), form.acceptsDroppedFiles() ? TRUE : FALSE);
    form.setObserver(this);
}

void FormWindow::takeDroppedFiles(HDROP drop) {
    std::vector<std::string> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
        if (!name.empty()) files.push_back(windows::toUtf8(name));
    }
    DragFinish(drop);
    application_.dispatch([this, &files] { form_.userDropFiles(std::move(files)); });
}

FormWindow::~FormWindow() {
    if (form_.observer() == this) form_.setObserver(nullptr);
}

FormWindow* FormWindow::of(const Form& form) { return dynamic_cast<FormWindow*>(form.observer()); }

void FormWindow::controlChanged(Control&, ControlProperty property) {
    switch (property) {
    case ControlProperty::Caption: SetWindowTextW(window_.get(), windowText(form_.caption()).c_str()); break;
    case ControlProperty::Visible:
        if (form_.visible()) {
            showWindow();
        } else {
            enableDisabledWindows();
            ShowWindow(window_.get(), SW_HIDE);
        }
        break;
    case ControlProperty::Bounds:
        if (!followingForm_) moveToForm();
        break;
    case ControlProperty::Enabled: EnableWindow(window_.get(), form_.enabled() ? TRUE : FALSE); break;
    case ControlProperty::Focus: SetActiveWindow(window_.get()); break;
    default: break;
    }
}

void FormWindow::showWindow() {
    if (!placed_ && form_.position() == FormPosition::MainFormCenter) placeOverMainWindow();
    placed_ = true;
    ShowWindow(window_.get(), form_.windowState() == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    giveBackFocus();
}

void FormWindow::moveToForm() {
    RECT outer{};
    GetWindowRect(window_.get(), &outer);
    // Where the window is, in layout pixels, is where the form is: a place the user chose stays
    // as it is, even where it lies between two places that layout pixels can name.
    if (scale_.toLayout(outer.left) == form_.left() && scale_.toLayout(outer.top) == form_.top()) return;
    followingForm_ = true;
    SetWindowPos(window_.get(), nullptr, scale_.toScreen(form_.left()), scale_.toScreen(form_.top()), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    followingForm_ = false;
}

OuterRect FormWindow::outerRectInLayout() const {
    RECT outer{};
    GetWindowRect(window_.get(), &outer);
    const int left = scale_.toLayout(outer.left);
    const int top = scale_.toLayout(outer.top);
    return {left, top, scale_.toLayout(outer.right) - left, scale_.toLayout(outer.bottom) - top};
}

void FormWindow::placeOverMainWindow() {
    const Form* mainForm = application_.MainForm();
    if (mainForm == nullptr || mainForm == &form_) return;
    OuterRect mainWindow{mainForm->left(), mainForm->top(), mainForm->width(), mainForm->height()};
    // A maximized main window is not where its form's bounds say: take the real frame.
    if (const FormWindow* shown = of(*mainForm); shown != nullptr && IsWindowVisible(shown->window()))
        mainWindow = shown->outerRectInLayout();
    const PixelPoint place = centredOver(mainWindow, form_.width(), form_.height());
    form_.setBounds(place.x, place.y, form_.width(), form_.height());
}

void FormWindow::reportFrame() {
    if (IsIconic(window_.get()) || IsZoomed(window_.get())) return;
    RECT outer{};
    RECT client{};
    GetWindowRect(window_.get(), &outer);
    GetClientRect(window_.get(), &client);
    POINT origin{0, 0};
    ClientToScreen(window_.get(), &origin);
    // Each edge in layout pixels, so frame and client add up to the outer rectangle there too.
    const auto layout = [this](int screen) { return scale_.toLayout(screen); };
    const Form::Frame frame{layout(origin.x) - layout(outer.left), layout(origin.y) - layout(outer.top),
                            layout(outer.right) - layout(origin.x + client.right),
                            layout(outer.bottom) - layout(origin.y + client.bottom)};
    followingForm_ = true;
    form_.setFrame(frame);
    form_.setClientSize(layout(origin.x + client.right) - layout(origin.x),
                        layout(origin.y + client.bottom) - layout(origin.y));
    followingForm_ = false;
}

void FormWindow::reportClientSize() {
    if (form_.borderStyle() != BorderStyle::Sizeable || IsIconic(window_.get())) return;
    const SIZE client = clientSizeInLayout(window_.get(), scale_);
    if (client.cx == form_.clientWidth() && client.cy == form_.clientHeight()) return;
    followingForm_ = true;
    form_.setClientSize(client.cx, client.cy);
    followingForm_ = false;
}

void FormWindow::rescale(const ScreenScale& scale, const RECT& suggested) {
    scale_ = scale;
    views_.rescale(scale);
    followingForm_ = true;
    SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    followingForm_ = false;
    reportFrame();
    reportClientSize();
    followUserMove();
    InvalidateRect(window_.get(), nullptr, TRUE);
}

void FormWindow::followUserMove() {
    if (followingForm_ || !IsWindowVisible(window_.get()) || IsIconic(window_.get()) ||
        IsZoomed(window_.get()))
        return;
    const OuterRect outer = outerRectInLayout();
    followingForm_ = true;
    form_.setBounds(outer.left, outer.top, form_.width(), form_.height());
    followingForm_ = false;
}

void FormWindow::giveBackFocus() {
    const HWND window = window_.get();
    if (lastFocus_ != nullptr && IsChild(window, lastFocus_) && IsWindowVisible(lastFocus_) &&
        IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    const HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    SetFocus(first != nullptr ? first : window);
}

void FormWindow::runModalLoop(const bool& quitRequested) {
    WindowsToDisable windows{window_.get(), {}};
    EnumThreadWindows(GetCurrentThreadId(), collectEnabledWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows.found) EnableWindow(window, FALSE);
    disabledWhileModal_ = std::move(windows.found);
    while (!quitRequested && form_.modal() && form_.visible())
        if (!deliverNextMessage()) break;
    enableDisabledWindows();
}

void FormWindow::enableDisabledWindows() {
    for (HWND window : disabledWhileModal_)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    disabledWhileModal_.clear();
}

bool FormWindow::deliverNextMessage() {
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        // The quit message ends every loop: leave it for the loop outside this one.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && GetPropW(root, kFormProperty) != nullptr && IsDialogMessageW(root, &message)) {
        followFocus();
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    followFocus();
    return true;
}

void FormWindow::fillBackground(HDC dc) {
    RECT client{};
    GetClientRect(window_.get(), &client);
    const GdiObject<HBRUSH> brush(CreateSolidBrush(win32Colour(form_.colour())));
    FillRect(dc, &client, brush.get());
    drawFocusFrame(window_.get(), dc);
}

LRESULT FormWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The form decides: its Close hides it (and so the window) unless its close handler fails.
        application_.dispatch([this] { form_.Close(); });
        return 0;
    case WM_ERASEBKGND: fillBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_MOVE: {
        const LRESULT result = defaultMessage(window, message, wParam, lParam);
        followUserMove();
        return result;
    }
    case WM_SIZE: {
        // The real client area, maximized too, is what the form and its filling controls get.
        const LRESULT result = defaultMessage(window, message, wParam, lParam);
        reportClientSize();
        return result;
    }
    case WM_DPICHANGED:
        // Dragged onto a screen of another scale: the layout follows at the new DPI, and the
        // window takes the rectangle the system suggests for it.
        rescale(ScreenScale(HIWORD(wParam)), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus)) lastFocus_ = focus;
        } else if (HIWORD(wParam) == 0) {
            giveBackFocus();
        }
        return 0;
    case WM_NEXTDLGCTL: moveFocusInTabOrder(window, wParam, lParam); return 0;
    case WM_DROPFILES: takeDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_COMMAND:
        // Enter and Esc, as the dialog keys report them: Enter presses the focused button.
        if (lParam == 0 && LOWORD(wParam) == IDOK) {
            if (ControlView* focused = ControlView::of(GetFocus())) focused->pressEnter();
            return 0;
        }
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) return 0;
        break;
    default: break;
    }
    if (const auto forwarded = forwardToChildView(message, wParam, lParam)) return *forwarded;
    return defaultMessage(window, message, wParam, lParam);
}

} // namespace velmora
