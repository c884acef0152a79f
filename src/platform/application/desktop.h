#pragma once

namespace velmora {

// The size of the virtual desktop, the rectangle that spans all monitors.
class Desktop {
public:
    virtual ~Desktop() = default;
    [[nodiscard]] virtual int desktopWidth() const = 0;
    [[nodiscard]] virtual int desktopHeight() const = 0;
};

// A desktop of a fixed size, for tests and the command-line tool.
class FixedDesktop : public Desktop {
public:
    FixedDesktop(int width, int height) : width_(width), height_(height) {}
    [[nodiscard]] int desktopWidth() const override { return width_; }
    [[nodiscard]] int desktopHeight() const override { return height_; }

private:
    int width_;
    int height_;
};

} // namespace velmora
