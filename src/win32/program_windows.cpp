#include "win32/program_windows.h"

#include "about/about.h"
#include "app/main_form.h"
#include "wizard/stepform.h"

namespace velmora {

ProgramWindows::ProgramWindows(Application& application, bool startMinimized)
    : mainWindow_(std::make_unique<MainWindow>(application, *Form1, *Form1->mainpic, *Form1->SRGradient1,
                                               startMinimized)),
      wizard_(std::make_unique<FormWindow>(application, *Form2, mainWindow_->window())),
      informationBox_(std::make_unique<FormWindow>(application, *Form3, wizard_->window())) {
    // The information box names the toolkit this program is built with.
    Form3->Memo1->fillPlaceholder(kToolkitPlaceholder, "the Win32 API");
}

} // namespace velmora
