#include "qt/program_windows.h"

#include "about/about.h"
#include "app/main_form.h"
#include "wizard/stepform.h"

namespace velmora {

ProgramWindows::ProgramWindows(Application& application)
    : mainWindow_(std::make_unique<MainWindow>(application, *Form1, *Form1->mainpic, *Form1->SRGradient1)),
      wizard_(new FormWindow(application, *Form2, mainWindow_.get())),
      informationBox_(new FormWindow(application, *Form3, wizard_)) {
    // The information box names the toolkit this program is built with.
    Form3->Memo1->fillPlaceholder(kToolkitPlaceholder, "Qt 6");
}

} // namespace velmora
