#pragma once

#include "platform/application/application.h"
#include "platform/controls/control.h"

#include <functional>

class QWidget;

namespace velmora {

// True for a control that its window draws itself, so it gets no widget of its own.
using DrawnByWindow = std::function<bool(const Control&)>;

// Makes one view widget for every control below the form (panels hold their controls' views),
// at the layout's geometry, and chains keyboard focus in the layouts' tab orders: the controls
// of each parent in their tab order, a panel's own controls where the panel stands. Throws
// std::logic_error for a control of a class that has no view.
void buildControlViews(Application& application, Control& form, QWidget& window,
                       const DrawnByWindow& drawnByWindow);

} // namespace velmora
