#pragma once

namespace velmora {

// The size of the virtual desktop, the rectangle that spans all monitors.
class Desktop {
public:
    virtual ~Desktop() = default;
    [[nodiscard]] virtual int desktopWidth() const = 0;
    [[nodiscard]] virtual int desktopHeight() const = 0;
};

} // namespace velmora
