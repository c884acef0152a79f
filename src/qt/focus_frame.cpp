#include "qt/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace velmora {

FocusFrame::FocusFrame(QWidget& window) : QWidget(&window), window_(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusFrame::follow(QWidget* focused) {
    if (framed_ != nullptr) framed_->removeEventFilter(this);
    const bool ours = focused != nullptr && focused != &window_ && window_.isAncestorOf(focused) &&
                      focused->parentWidget() != nullptr;
    framed_ = ours ? focused : nullptr;
    if (framed_ == nullptr) {
        hide();
        return;
    }
    framed_->installEventFilter(this);
    setParent(framed_->parentWidget());
    placeAround();
}

void FocusFrame::placeAround() {
    if (framed_ == nullptr || !framed_->isVisible()) {
        hide();
        return;
    }
    setGeometry(framed_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    raise();
    show();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == framed_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: placeAround(); break;
        default: break;
        }
    }
    return false;
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Active, QPalette::Highlight));
    const QRect outer = rect();
    const QRegion ring = QRegion(outer).subtracted(QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    for (const QRect& part : ring) painter.drawRect(part);
}

} // namespace velmora
