#pragma once

#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "qt/form_window.h"

#include <QImage>
#include <QRect>

namespace velmora {

// The main window: the gradient over the whole client area and the canvas on top of it, at its
// natural size, centred. The picture slots are not widgets: the canvas is drawn here, the
// hidden slots draw nothing. The gradient is kept as a picture of the client size, made anew
// only when that size changes; the canvas picture is made anew only after the canvas changed.
// Qt composes every repaint off-screen, so nothing flickers.
class MainWindow : public FormWindow {
public:
    MainWindow(Application& application, Form& form, Image& canvas, const Gradient& gradient);
    ~MainWindow() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CanvasWatch : public ControlObserver {
    public:
        explicit CanvasWatch(MainWindow& window) : window_(window) {}
        void controlChanged(Control&, ControlProperty property) override { window_.canvasChanged(property); }

    private:
        MainWindow& window_;
    };

    void canvasChanged(ControlProperty property);
    // Where the canvas shows: in the screen's pixels, and the widget's pixels it touches.
    [[nodiscard]] QRect canvasOnScreen() const;
    [[nodiscard]] QRect canvasRect() const;

    Image& canvas_;
    const Gradient& gradient_;
    CanvasWatch canvasWatch_;
    QImage gradientPicture_;
    QImage canvasPicture_;
    bool canvasStale_ = true;
    QRect shownCanvas_;
};

} // namespace velmora
