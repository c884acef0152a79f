#pragma once

namespace velmora {

class Form;

// The message loops the application runs: the Qt front end nests real event loops; the
// headless loop of tests and the command-line tool returns at once.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Until the form is no longer modal.
    virtual void runModal(Form& form) = 0;
    // The main loop, until quit() is asked for.
    virtual void runMain() = 0;
    // Asks every running loop to end; the main loop ends after the modal ones have.
    virtual void quit() = 0;
    // True when the start left the main window minimized and inactive, as whoever started the
    // program asked: the main form becomes the focused window (and its OnActivate runs) only
    // when the user restores the window, and the front end then activates it itself.
    [[nodiscard]] virtual bool activatesMainFormLater() const { return false; }
};

} // namespace velmora
