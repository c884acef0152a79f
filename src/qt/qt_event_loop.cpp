#include "qt/qt_event_loop.h"

#include "qt/form_window.h"

#include <QApplication>

namespace velmora {

void QtEventLoop::runModal(Form& form) {
    if (FormWindow* window = FormWindow::of(form)) window->runModalLoop(quitRequested_);
}

void QtEventLoop::runMain() {
    if (!quitRequested_) QApplication::exec();
}

void QtEventLoop::quit() {
    quitRequested_ = true;
    // Not QCoreApplication::quit(): in Qt 6 that first asks every window to close, which would
    // run the forms' close handlers again. exit() just ends the running loops.
    QCoreApplication::exit(0);
}

} // namespace velmora
