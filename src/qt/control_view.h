#pragma once

#include "platform/application/application.h"
#include "platform/controls/control.h"

#include <utility>

class QWidget;

namespace velmora {

// Keeps one widget in step with one control. The view is the control's observer and copies
// each changed property onto the widget under a QSignalBlocker, so the widget's own signals,
// which stand for user gestures, never echo a change the program made. Every gesture goes the
// other way as one call of the control's user action, through the application's dispatch
// point. A view is the widget itself (each kind derives from its Qt widget and from this), so
// the parent widget owns it.
class ControlView : public ControlObserver {
public:
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;
    ~ControlView() override;

    void controlChanged(Control& control, ControlProperty property) final;

protected:
    ControlView(Application& application, Control& control, QWidget& widget);

    // Copies every property onto the widget; each kind of view calls it last in its constructor.
    void showAll();
    // Copies one property of the view's own kind (caption, text, position...). Bounds,
    // visibility, the enabled state and focus are done here for every kind.
    virtual void showProperty(ControlProperty property) = 0;
    // Puts the widget at the control's bounds.
    virtual void place();

    template <class Action> void dispatch(Action&& action) {
        application_.dispatch(std::forward<Action>(action));
    }

private:
    Application& application_;
    Control& control_;
    QWidget& widget_;
};

// Controls the user can tab to take the focus by Tab and by click; the others by click only.
void setFocusPolicyFromTabStop(QWidget& widget, const Control& control);

} // namespace velmora
