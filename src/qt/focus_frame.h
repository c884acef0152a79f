#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

// A frame drawn around whichever control of a window has the keyboard focus, just outside the
// control's own area, in the desktop's highlight colour and two of the layout's pixels wide,
// so a keyboard user sees where they are at any scale. The style's own focus marks are faint
// or, on scroll bars, missing. It lets every click through.
class FocusFrame : public QWidget {
public:
    // Follows the focus among the window's descendants from now on.
    explicit FocusFrame(QWidget& window);

    static constexpr int kWidth = 2;

    // The control the frame is around, or nullptr while it is hidden.
    [[nodiscard]] QWidget* framed() const { return framed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);
    void placeAround();

    QWidget& window_;
    QPointer<QWidget> framed_;
};

} // namespace velmora
