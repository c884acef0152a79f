#pragma once

#include "platform/application/application.h"
#include "qt/form_window.h"
#include "qt/main_window.h"

#include <memory>

namespace velmora {

// The windows of the program's three forms (Form1, Form2, Form3, which must exist): the main
// window; the wizard, which belongs to it and stays in front of it; the information box, which
// belongs to the wizard in the same way.
class ProgramWindows {
public:
    explicit ProgramWindows(Application& application);

    [[nodiscard]] MainWindow& mainWindow() const { return *mainWindow_; }
    [[nodiscard]] FormWindow& wizard() const { return *wizard_; }
    [[nodiscard]] FormWindow& informationBox() const { return *informationBox_; }

private:
    std::unique_ptr<MainWindow> mainWindow_;
    FormWindow* wizard_;         // owned by the main window
    FormWindow* informationBox_; // owned by the wizard's window
};

} // namespace velmora
