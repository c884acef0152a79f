#pragma once

#include "platform/controls/control.h"

namespace velmora {

// A page of controls with a raised one-pixel bevel and no caption; hiding it hides all it holds.
class Panel : public Control {
public:
    Panel() : Control("Panel") {}
};

} // namespace velmora
