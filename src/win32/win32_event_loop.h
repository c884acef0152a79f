#pragma once

#include "platform/application/event_loop.h"

namespace velmora {

// The application's loops as nested Windows message loops. A modal form runs the loop of its
// window until it is hidden; quitting ends every running loop at once and keeps any later loop
// from starting, so the program ends even when the wizard closes the main form before the main
// loop has begun.
class Win32EventLoop : public EventLoop {
public:
    // startMinimized: see startedMinimizedWithoutActivation.
    explicit Win32EventLoop(bool startMinimized) : startMinimized_(startMinimized) {}

    void runModal(Form& form) override;
    void runMain() override;
    void quit() override;
    [[nodiscard]] bool activatesMainFormLater() const override { return startMinimized_; }

private:
    bool quitRequested_ = false;
    bool startMinimized_;
};

} // namespace velmora
