#include "qt/screen_centred.h"

#include "platform/controls/form.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace velmora {

QMargins windowFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // While the window system's reports of a new window's size and place still arrive, Qt may
    // pair a new client size with an old frame, giving margins below zero, which no frame has.
    const bool known = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return known ? frame : QMargins();
}

QPoint centredOuterPlace(const QWidget& window, const QSize& outerSize) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect();
    const PixelPoint outer =
        centredOver({area.x(), area.y(), area.width(), area.height()}, outerSize.width(), outerSize.height());
    return {outer.x, outer.y};
}

bool centreOnScreen(QWidget& window, const QMargins& frame) {
    const QPoint outer = centredOuterPlace(window, window.size().grownBy(frame));
    // The client area's place, which the window system takes as it is whether or not it has
    // framed the window yet.
    const QPoint client(outer.x() + frame.left(), outer.y() + frame.top());
    if (window.geometry().topLeft() == client) return true;
    if (QWindow* handle = window.windowHandle(); handle != nullptr && window.isVisible())
        handle->setPosition(client);
    else
        window.move(outer);
    return false;
}

QWidget* boxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window) return window;
    return nullptr;
}

} // namespace velmora
