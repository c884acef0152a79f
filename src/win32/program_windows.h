#pragma once

#include "platform/application/application.h"
#include "win32/form_window.h"
#include "win32/main_window.h"

#include <memory>

namespace velmora {

// The windows of the program's three forms (Form1, Form2, Form3, which must exist): the main
// window; the wizard, which belongs to it and stays in front of it; the information box, which
// belongs to the wizard in the same way. They go in the reverse order.
class ProgramWindows {
public:
    // startMinimized: see startedMinimizedWithoutActivation.
    ProgramWindows(Application& application, bool startMinimized);

    [[nodiscard]] MainWindow& mainWindow() const { return *mainWindow_; }
    [[nodiscard]] FormWindow& wizard() const { return *wizard_; }
    [[nodiscard]] FormWindow& informationBox() const { return *informationBox_; }

private:
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<FormWindow> wizard_;
    std::unique_ptr<FormWindow> informationBox_;
};

} // namespace velmora
