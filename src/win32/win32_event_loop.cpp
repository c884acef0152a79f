#include "win32/win32_event_loop.h"

#include "win32/form_window.h"

#include <windows.h>

namespace velmora {

void Win32EventLoop::runModal(Form& form) {
    if (FormWindow* window = FormWindow::of(form)) window->runModalLoop(quitRequested_);
}

void Win32EventLoop::runMain() {
    while (!quitRequested_)
        if (!FormWindow::deliverNextMessage()) break;
}

void Win32EventLoop::quit() {
    quitRequested_ = true;
    PostQuitMessage(0);
}

} // namespace velmora
