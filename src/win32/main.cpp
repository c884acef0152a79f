// velmora.exe: the splash-screen maker with its native Windows windows.

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "platform/application/application_title.h"
#include "platform/system/interruption.h"
#include "platform/system/program_arguments.h"
#include "platform/system/wide_text_windows.h"
#include "win32/dpi_awareness.h"
#include "win32/main_window.h"
#include "win32/program_windows.h"
#include "win32/view_style.h"
#include "win32/win32_desktop.h"
#include "win32/win32_dialog_host.h"
#include "win32/win32_event_loop.h"
#include "wizard/stepform.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <string>
#include <vector>

namespace {

std::string programFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return velmora::windows::toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace velmora;
    installInterruptionHandlers();
    becomeDpiAware();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const std::string title = applicationTitle(programFileName());
    try {
        const bool startMinimized = startedMinimizedWithoutActivation();
        Win32DialogHost dialogs;
        Win32Desktop desktop;
        Win32EventLoop loop(startMinimized);
        Application application(title, dialogs, desktop, loop);
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        application.CreateForm(Form3);
        // "Open with" and a picture given on the command line: loaded as the wizard first shows.
        if (const std::vector<std::string> arguments = programArguments(0, nullptr); !arguments.empty())
            Form2->setStartPicture(arguments.front());
        const ProgramWindows windows(application, startMinimized);
        application.Run();
    } catch (const std::exception& error) {
        // Only a window the system refuses to make gets here: say so rather than vanish.
        MessageBoxW(nullptr, windowText(error.what()).c_str(), windowText(title).c_str(),
                    MB_OK | MB_ICONERROR);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
