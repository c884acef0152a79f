#pragma once

#include "platform/application/desktop.h"

namespace velmora {

// The virtual desktop: the rectangle that spans all screens.
class QtDesktop : public Desktop {
public:
    [[nodiscard]] int desktopWidth() const override;
    [[nodiscard]] int desktopHeight() const override;
};

} // namespace velmora
