#include "qt/hint.h"

#include "platform/controls/control.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace velmora {
namespace {

// The hint sits below the pointer's hot spot, clear of the arrow itself.
constexpr int kBelowPointer = 20;

} // namespace

Hint::Hint(QWidget& widget, const QString& text)
    : QObject(&widget), widget_(widget), popup_(std::make_unique<QLabel>(text, nullptr, Qt::ToolTip)) {
    popup_->setForegroundRole(QPalette::ToolTipText);
    popup_->setBackgroundRole(QPalette::ToolTipBase);
    popup_->setAutoFillBackground(true);
    popup_->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup_->setMargin(2);
    popup_->setFont(widget.font());
    pause_.setSingleShot(true);
    pause_.setInterval(Control::kHintPauseMs);
    shown_.setSingleShot(true);
    shown_.setInterval(Control::kHintShownMs);
    connect(&pause_, &QTimer::timeout, this, [this] { show(); });
    connect(&shown_, &QTimer::timeout, this, [this] { hide(); });
    widget.installEventFilter(this);
}

Hint::~Hint() = default;

bool Hint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_) {
        switch (event->type()) {
        case QEvent::Enter: pause_.start(); break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide: hide(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Hint::show() {
    popup_->adjustSize();
    popup_->move(QCursor::pos() + QPoint(0, kBelowPointer));
    popup_->show();
    shown_.start();
}

void Hint::hide() {
    pause_.stop();
    shown_.stop();
    popup_->hide();
}

} // namespace velmora
