// velmora: the splash-screen maker with its real windows.

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "platform/application/application_title.h"
#include "platform/system/interruption.h"
#include "platform/system/program_arguments.h"
#include "qt/layout_font.h"
#include "qt/program_icon.h"
#include "qt/program_windows.h"
#include "qt/qt_desktop.h"
#include "qt/qt_dialog_host.h"
#include "qt/qt_event_loop.h"
#include "wizard/stepform.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

namespace {

// Qt aborts when it finds no display; say what to do instead.
bool displayAvailable() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace velmora;
    if (!displayAvailable()) {
        std::cerr << "velmora: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it on a desktop, or under a virtual X server:\n"
                     "  xvfb-run -a ./velmora\n"
                     "or\n"
                     "  Xvfb :99 & DISPLAY=:99 ./velmora\n";
        return EXIT_FAILURE;
    }
    installInterruptionHandlers();
    const std::string title = applicationTitle(argc > 0 ? argv[0] : "velmora");

    QApplication qtApplication(argc, argv);
    // Closing windows never ends the program by itself: the main form's closing does.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());
    if (!loadLayoutFont())
        std::cerr
            << "velmora: the layouts' font " << kLayoutFontFile
            << " is missing (Debian package fonts-wine); captions are condensed to fit the desktop's font.\n";
    if (!loadScaledLayoutFont())
        std::cerr
            << "velmora: the scaled screen's font " << kScaledFontFiles[0]
            << " is missing (Debian package fonts-wine); captions are condensed to fit the desktop's font.\n";

    QtDialogHost dialogs;
    QtDesktop desktop;
    QtEventLoop loop;
    Application application(title, dialogs, desktop, loop);
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    // "Open with" and a picture given on the command line: loaded as the wizard first shows.
    // Qt has taken its own options out of the arguments by now.
    if (const std::vector<std::string> arguments = programArguments(argc, argv); !arguments.empty())
        Form2->setStartPicture(arguments.front());
    const ProgramWindows windows(application);
    application.Run();
    return EXIT_SUCCESS;
}
