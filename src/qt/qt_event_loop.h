#pragma once

#include "platform/application/event_loop.h"

namespace velmora {

// The application's loops as Qt's nested event loops. A modal form runs the loop of its window
// until it is hidden; quitting ends every running loop at once and keeps any later loop from
// starting, so the program ends even when the wizard closes the main form before the main loop
// has begun.
class QtEventLoop : public EventLoop {
public:
    void runModal(Form& form) override;
    void runMain() override;
    void quit() override;

private:
    bool quitRequested_ = false;
};

} // namespace velmora
