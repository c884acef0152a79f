#pragma once

#include "platform/application/desktop.h"

namespace velmora {

// The virtual screen, the rectangle that spans all monitors, in layout pixels at the system's DPI.
class Win32Desktop : public Desktop {
public:
    [[nodiscard]] int desktopWidth() const override;
    [[nodiscard]] int desktopHeight() const override;
};

} // namespace velmora
