#pragma once

// The desktop and the message loop of an application run without windows, for tests and
// benchmarks that drive the forms themselves.

#include "platform/application/desktop.h"
#include "platform/application/event_loop.h"
#include "platform/system/simulator_folder.h"

#include <optional>

namespace velmora {

// A desktop of a fixed size.
class FixedDesktop : public Desktop {
public:
    FixedDesktop(int width, int height) : width_(width), height_(height) {}
    [[nodiscard]] int desktopWidth() const override { return width_; }
    [[nodiscard]] int desktopHeight() const override { return height_; }

private:
    int width_;
    int height_;
};

// Loops that return at once, leaving modal forms open for the caller to drive.
class HeadlessEventLoop : public EventLoop {
public:
    void runModal(Form&) override {}
    void runMain() override {}
    void quit() override {}
};

// The simulator's folder as found on a machine without the simulator, so that no test or
// benchmark searches the machine it runs on.
inline std::optional<SimulatorFolder> noSimulatorFolder() { return std::nullopt; }

} // namespace velmora
