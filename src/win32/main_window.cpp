#include "win32/main_window.h"

#include "platform/controls/image.h"

#include <algorithm>

namespace velmora {
namespace {

// Posted when the user first restores a main window that started minimized: the form's
// activation, and with it the wizard, runs from the message loop, not inside the restore.
constexpr UINT kActivateForm = WM_APP + 1;

bool drawnByMainWindow(const Control& control) {
    return dynamic_cast<const Image*>(&control) != nullptr ||
           dynamic_cast<const Gradient*>(&control) != nullptr;
}

RECT unite(const RECT& a, const RECT& b) {
    RECT united{};
    UnionRect(&united, &a, &b);
    return united;
}

} // namespace

bool startedMinimizedWithoutActivation() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_SHOWMINNOACTIVE;
}

MainWindow::MainWindow(Application& application, Form& form, Image& canvas, const Gradient& gradient,
                       bool startMinimized)
    : FormWindow(application, form, nullptr, drawnByMainWindow), application_(application), canvas_(canvas),
      gradient_(gradient), canvasWatch_(*this), startMinimized_(startMinimized),
      activationPending_(startMinimized) {
    canvas_.setObserver(&canvasWatch_);
    shownCanvas_ = canvasRect();
}

MainWindow::~MainWindow() {
    if (canvas_.observer() == &canvasWatch_) canvas_.setObserver(nullptr);
}

void MainWindow::showWindow() {
    if (!startMinimized_) {
        FormWindow::showWindow();
        return;
    }
    // Only the taskbar entry; restoring opens the normal state at the layout's bounds.
    startMinimized_ = false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWMINNOACTIVE;
    const Rect normal = scale().toScreen(
        Rect{form().left(), form().top(), form().left() + form().width(), form().top() + form().height()});
    placement.rcNormalPosition = {normal.left, normal.top, normal.right, normal.bottom};
    SetWindowPlacement(window(), &placement);
}

RECT MainWindow::canvasRect() const {
    RECT client{};
    GetClientRect(window(), &client);
    const Rect shown = canvas_.shownCentred(client.right, client.bottom, scale());
    return {shown.left, shown.top, shown.right, shown.bottom};
}

void MainWindow::canvasChanged(ControlProperty property) {
    if (property == ControlProperty::RepaintNow) {
        // Pixels written through scan lines send no notification: take the picture anew.
        canvasStale_ = true;
        const RECT now = canvasRect();
        InvalidateRect(window(), &now, FALSE);
        UpdateWindow(window());
        return;
    }
    if (property != ControlProperty::Picture) return;
    canvasStale_ = true;
    const RECT now = canvasRect();
    const RECT changed = unite(shownCanvas_, now);
    InvalidateRect(window(), &changed, FALSE);
    shownCanvas_ = now;
}

void MainWindow::drawGradient(int width, int height) {
    gradientPicture_.resize(width, height);
    if (gradientPicture_.empty()) return;
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        const Colour colour = gradient_.rowColour(y, height);
        const auto word = static_cast<std::uint32_t>(colour.red) << 16 |
                          static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
        std::fill_n(gradientPicture_.row(y), width, word);
    }
}

void MainWindow::paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    if (gradientPicture_.width() != client.right || gradientPicture_.height() != client.bottom)
        drawGradient(client.right, client.bottom);
    composed_.resize(client.right, client.bottom);
    if (composed_.empty()) {
        EndPaint(window, &paint);
        return;
    }
    const RECT& area = paint.rcPaint;
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    BitBlt(composed_.dc(), area.left, area.top, areaWidth, areaHeight, gradientPicture_.dc(), area.left,
           area.top, SRCCOPY);

    const Bitmap* bitmap = canvas_.picture().bitmapIfAny();
    if (bitmap != nullptr && !bitmap->empty()) {
        if (canvasStale_) {
            copyToScreenBitmap(*bitmap, canvasPicture_);
            canvasStale_ = false;
        }
        const RECT canvas = canvasRect();
        RECT shown{};
        const bool inArea = IntersectRect(&shown, &canvas, &area) != FALSE;
        if (inArea && scale().unscaled()) {
            BitBlt(composed_.dc(), shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                   canvasPicture_.dc(), shown.left - canvas.left, shown.top - canvas.top, SRCCOPY);
        } else if (inArea) {
            // Each picture pixel a block of screen pixels of its own colour, never blended with
            // its neighbours: the screen shows only colours that the saved file holds.
            SetStretchBltMode(composed_.dc(), COLORONCOLOR);
            StretchBlt(composed_.dc(), canvas.left, canvas.top, canvas.right - canvas.left,
                       canvas.bottom - canvas.top, canvasPicture_.dc(), 0, 0, canvasPicture_.width(),
                       canvasPicture_.height(), SRCCOPY);
        }
    }
    BitBlt(screen, area.left, area.top, areaWidth, areaHeight, composed_.dc(), area.left, area.top, SRCCOPY);
    EndPaint(window, &paint);
}

void MainWindow::restored() {
    if (!activationPending_ || !IsWindowVisible(window()) || IsIconic(window())) return;
    activationPending_ = false;
    PostMessageW(window(), kActivateForm, 0, 0);
}

LRESULT MainWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1; // every pixel is painted
    case WM_PAINT: paint(window); return 0;
    case WM_SIZE: {
        const LRESULT result = FormWindow::handleMessage(window, message, wParam, lParam);
        shownCanvas_ = canvasRect();
        InvalidateRect(window, nullptr, FALSE);
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) restored();
        return result;
    }
    case kActivateForm: application_.dispatch([this] { form().activate(); }); return 0;
    default: return FormWindow::handleMessage(window, message, wParam, lParam);
    }
}

} // namespace velmora
