#pragma once

#include <QMargins>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>

namespace velmora {

// The frame the window manager gives a window: the margins between its outer rectangle and its
// client area; empty while it has none (not yet framed, or no window manager) or while Qt's
// figures for it do not agree yet.
[[nodiscard]] QMargins windowFrame(const QWidget& window);

// Where the outer rectangle of that size sits centred on the window's screen.
[[nodiscard]] QPoint centredOuterPlace(const QWidget& window, const QSize& outerSize);

// Moves a top-level window so that its outer rectangle, the client area in the given frame,
// is centred on its screen. True when it was there already.
bool centreOnScreen(QWidget& window, const QMargins& frame);

// The window a box or dialog belongs to: the modal window in front, else the active window,
// else the program's shown main window; nullptr when none is shown.
[[nodiscard]] QWidget* boxOwner();

// A dialog or box of the program: transient for the window under it and modal to the whole
// program, its outer frame centred on the screen. Before the window manager has framed it,
// it takes its owner's frame (the program's dialogs all get the same one) or the standard one;
// once it is framed it is centred again, exactly, and again whenever its size changes and when it
// is first activated; a box the user has moved stays where it is put as long as its size stays.
template <class Dialog> class ScreenCentred : public Dialog {
public:
    template <class... Arguments> explicit ScreenCentred(QWidget* owner, Arguments&&... arguments)
        : Dialog(std::forward<Arguments>(arguments)...) {
        if (owner != nullptr) {
            assumedFrame_ = windowFrame(*owner);
            // A dialog with a parent window is transient for it.
            Dialog::setParent(owner, Dialog::windowFlags());
        }
        if (assumedFrame_.isNull()) assumedFrame_ = QMargins(3, 22, 3, 3);
        Dialog::setWindowModality(Qt::ApplicationModal);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The dialog takes its final size here; the window is not on the screen yet.
        Dialog::showEvent(event);
        if (event->spontaneous()) return;
        centreOnScreen(*this, assumedFrame_);
        checkedOnActivation_ = false;
    }
    bool event(QEvent* event) override {
        // The window manager publishes the frame before it maps and activates the window, but
        // Qt sends no event when it learns the frame: the last move may have come while the
        // frame was still unknown, and nothing else would bring the window to its place.
        if (event->type() == QEvent::WindowActivate && !checkedOnActivation_) {
            checkedOnActivation_ = true;
            centredInItsFrame_ = false;
            centreInItsFrame();
        }
        return Dialog::event(event);
    }
    void moveEvent(QMoveEvent* event) override {
        Dialog::moveEvent(event);
        centreInItsFrame();
    }
    void resizeEvent(QResizeEvent* event) override {
        Dialog::resizeEvent(event);
        centredInItsFrame_ = false;
        centreInItsFrame();
    }

private:
    void centreInItsFrame() {
        if (centredInItsFrame_ || !Dialog::isVisible()) return;
        const QMargins frame = windowFrame(*this);
        if (frame.isNull()) return;
        centredInItsFrame_ = centreOnScreen(*this, frame);
    }

    QMargins assumedFrame_;
    bool centredInItsFrame_ = false;
    bool checkedOnActivation_ = false;
};

} // namespace velmora
