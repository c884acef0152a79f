#include "qt/main_window.h"

#include "platform/controls/image.h"
#include "qt/bitmap_image.h"
#include "qt/view_style.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace velmora {
namespace {

bool drawnByMainWindow(const Control& control) {
    return dynamic_cast<const Image*>(&control) != nullptr ||
           dynamic_cast<const Gradient*>(&control) != nullptr;
}

QImage gradientPicture(const Gradient& gradient, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const Colour colour = gradient.rowColour(y, height);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(line, line + width, qRgb(colour.red, colour.green, colour.blue));
    }
    return picture;
}

} // namespace

MainWindow::MainWindow(Application& application, Form& form, Image& canvas, const Gradient& gradient)
    : FormWindow(application, form, nullptr, drawnByMainWindow), canvas_(canvas), gradient_(gradient),
      canvasWatch_(*this) {
    // Every pixel is painted here; Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    canvas_.setObserver(&canvasWatch_);
    shownCanvas_ = canvasRect();
}

MainWindow::~MainWindow() {
    if (canvas_.observer() == &canvasWatch_) canvas_.setObserver(nullptr);
}

QRect MainWindow::canvasOnScreen() const {
    const qreal ratio = devicePixelRatioF();
    const Rect shown =
        canvas_.shownCentred(qRound(width() * ratio), qRound(height() * ratio), screenScale(*this));
    return {shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
}

QRect MainWindow::canvasRect() const {
    const qreal ratio = devicePixelRatioF();
    const QRect shown = canvasOnScreen();
    // The widget's pixels that the canvas touches, whole or in part.
    return QRectF(shown.x() / ratio, shown.y() / ratio, shown.width() / ratio, shown.height() / ratio)
        .toAlignedRect();
}

void MainWindow::canvasChanged(ControlProperty property) {
    if (property == ControlProperty::RepaintNow) {
        // Pixels written through scan lines send no notification: take the picture anew.
        canvasStale_ = true;
        repaint(canvasRect());
        return;
    }
    if (property != ControlProperty::Picture) return;
    canvasStale_ = true;
    const QRect now = canvasRect();
    update(shownCanvas_.united(now));
    shownCanvas_ = now;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    FormWindow::resizeEvent(event);
    shownCanvas_ = canvasRect();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (gradientPicture_.size() != size()) gradientPicture_ = gradientPicture(gradient_, width(), height());
    painter.drawImage(event->rect(), gradientPicture_, event->rect());

    const Bitmap* bitmap = canvas_.picture().bitmapIfAny();
    if (bitmap == nullptr || bitmap->empty()) return;
    if (canvasStale_) {
        copyToScreenImage(*bitmap, canvasPicture_);
        canvasStale_ = false;
    }
    // On a scaled screen each picture pixel becomes a block of screen pixels of its own colour:
    // smoothing would show colours that the saved file does not hold.
    // The canvas is placed in the screen's own pixels, as the Windows front end places it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(canvasOnScreen(), canvasPicture_);
}

} // namespace velmora
