#pragma once

#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "win32/bitmap_image.h"
#include "win32/form_window.h"

namespace velmora {

// True when whoever started the program asked for it to start minimized and inactive
// (SW_SHOWMINNOACTIVE): the main window then shows only its taskbar entry, and opens, in the
// normal state at its layout bounds, only when the user restores it.
[[nodiscard]] bool startedMinimizedWithoutActivation();

// The main window: the gradient over the whole client area and the canvas on top of it, at its
// natural size, centred. The picture slots are not windows: the canvas is drawn here, the hidden
// slots draw nothing. The gradient is kept as a picture of the client size, made anew only when
// that size changes; the canvas picture is made anew only after the canvas changed. Each repaint
// is composed in a memory bitmap and copied to the screen in one step, so nothing flickers.
class MainWindow : public FormWindow {
public:
    // startMinimized: see startedMinimizedWithoutActivation; the form is then activated when the
    // user first restores the window.
    MainWindow(Application& application, Form& form, Image& canvas, const Gradient& gradient,
               bool startMinimized);
    ~MainWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void showWindow() override;

private:
    class CanvasWatch : public ControlObserver {
    public:
        explicit CanvasWatch(MainWindow& window) : window_(window) {}
        void controlChanged(Control&, ControlProperty property) override { window_.canvasChanged(property); }

    private:
        MainWindow& window_;
    };

    void canvasChanged(ControlProperty property);
    [[nodiscard]] RECT canvasRect() const;
    void paint(HWND window);
    void drawGradient(int width, int height);
    void restored();

    Application& application_;
    Image& canvas_;
    const Gradient& gradient_;
    CanvasWatch canvasWatch_;
    ScreenBitmap gradientPicture_;
    ScreenBitmap canvasPicture_;
    ScreenBitmap composed_;
    bool canvasStale_ = true;
    RECT shownCanvas_{};
    bool startMinimized_;
    bool activationPending_;
};

} // namespace velmora
