#include "qt/control_view.h"

#include <QSignalBlocker>
#include <QWidget>

namespace velmora {

ControlView::ControlView(Application& application, Control& control, QWidget& widget)
    : application_(application), control_(control), widget_(widget) {
    widget_.setObjectName(QString::fromStdString(control.name()));
    control_.setObserver(this);
}

ControlView::~ControlView() {
    if (control_.observer() == this) control_.setObserver(nullptr);
}

void ControlView::controlChanged(Control&, ControlProperty property) {
    const QSignalBlocker blocker(&widget_);
    switch (property) {
    case ControlProperty::Bounds: place(); break;
    case ControlProperty::Visible: widget_.setVisible(control_.visible()); break;
    case ControlProperty::Enabled: widget_.setEnabled(control_.enabled()); break;
    case ControlProperty::Focus: widget_.setFocus(Qt::OtherFocusReason); break;
    default: showProperty(property); break;
    }
}

void ControlView::place() {
    widget_.setGeometry(control_.left(), control_.top(), control_.width(), control_.height());
}

void ControlView::showAll() {
    for (const ControlProperty property : kControlStateProperties) controlChanged(control_, property);
}

void setFocusPolicyFromTabStop(QWidget& widget, const Control& control) {
    widget.setFocusPolicy(control.tabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace velmora
