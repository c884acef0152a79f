// Moving a logo's scroll bar by one step on a maximized main window in velmora.exe's own windows,
// from the key to the repainted canvas, as bench/qt/qt_redraw_bench.cpp does for the Qt windows.
// Goal: a median of at most 8 ms, and at most 2 times the time of repainting the whole main
// window alone. Two measures of the step, each timed alternately with that repaint: as the
// program runs (the areas the step changed are repainted at once) and followed by a repaint of
// the whole main window. Run it from the repository's folder (it reads VMR-data and a bundled
// picture from there), on a screen of 1920 x 1080 for the Qt benchmark's window size; under Wine
// on Linux, Xvfb gives one: Xvfb :9 -screen 0 1920x1080x24 & DISPLAY=:9 wine win32_redraw_bench.exe

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "platform/application/event_loop.h"
#include "platform/system/file_system.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"
#include "win32/control_view.h"
#include "win32/program_windows.h"
#include "win32/win32_desktop.h"
#include "win32_timing.h"
#include "wizard/stepform.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

constexpr int kIterations = 400;

// Everything the windows were asked to do meanwhile, done now.
void processPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND windowOf(Control& control) {
    const auto* view = dynamic_cast<const ControlView*>(control.observer());
    if (view == nullptr) throw std::runtime_error("control '" + control.name() + "' has no window");
    return view->window();
}

std::string settingsFileInTemporaryFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    std::string path;
    for (const wchar_t* c = folder; *c != 0; ++c) path += static_cast<char>(*c < 0x80 ? *c : '_');
    return path + "velmora_redraw_bench.cfg";
}

// The program's three windows on page 1 of the wizard, with a picture loaded. The loops return
// at once, so the modal wizard stays open for the benchmark to drive.
class ProgramOnPageOne {
public:
    ProgramOnPageOne() {
        application_.CreateForm(Form1);
        application_.CreateForm(Form2);
        application_.CreateForm(Form3);
        Form2->setPaths({"VMR-data", settingsFileInTemporaryFolder(), {}, noSimulatorFolder});
        windows_ = std::make_unique<ProgramWindows>(application_, false);
        application_.Run();

        dialogs_.queueOpen(
            joinPath(joinPath(joinPath(joinPath("tests", "data"), "bmpsuite"), "g"), "rgb24.bmp"));
        application_.dispatch([] { Form2->Button7->userClick(); });
        application_.dispatch([] { Form2->Button2->userClick(); });
        if (!dialogs_.errors().empty())
            throw std::runtime_error("the wizard reported: " + dialogs_.errors().front().text);
        processPendingMessages();
    }

    [[nodiscard]] HWND mainWindow() const { return windows_->mainWindow().window(); }
    [[nodiscard]] HWND wizard() const { return windows_->wizard().window(); }

private:
    ScriptedDialogHost dialogs_;
    Win32Desktop desktop_;
    HeadlessEventLoop loop_;
    Application application_{"velmora", dialogs_, desktop_, loop_};
    // Destroyed first: the windows observe the forms the application owns.
    std::unique_ptr<ProgramWindows> windows_;
};

void repaintWholeWindow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// The repaints the step asked for (the canvas, the scroll bar, the spin edit), done at once.
void repaintWhatChanged(HWND mainWindow, HWND wizard) {
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(wizard, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

int run() {
    const ProgramOnPageOne program;
    const HWND scrollBar = windowOf(*Form2->ScrollBar2);
    const HWND mainWindow = program.mainWindow();
    RECT client{};
    GetClientRect(mainWindow, &client);

    // A key as the scroll bar takes it when it has the focus.
    bool right = true;
    const auto step = [&] {
        SendMessageW(scrollBar, WM_KEYDOWN, right ? VK_RIGHT : VK_LEFT, 0);
        right = !right;
    };
    const int before = Form2->ScrollBar2->position();
    step();
    if (Form2->ScrollBar2->position() != before + 1) {
        std::fprintf(stderr, "the Right key did not move ScrollBar2 by one step\n");
        return EXIT_FAILURE;
    }
    step();

    std::printf("main window client area %ld x %ld\n", client.right, client.bottom);
    const bench::Medians asRun = bench::timeAgainstBaseline(
        kIterations, processPendingMessages,
        [&] {
            step();
            repaintWhatChanged(mainWindow, program.wizard());
        },
        [&] { repaintWholeWindow(mainWindow); });
    bench::report("step, changed areas repainted", kIterations, asRun, "ms", 1e3);
    const bench::Medians withWhole = bench::timeAgainstBaseline(
        kIterations, processPendingMessages,
        [&] {
            step();
            repaintWholeWindow(mainWindow);
        },
        [&] { repaintWholeWindow(mainWindow); });
    bench::report("step, whole main window repainted", kIterations, withWhole, "ms", 1e3);
    return EXIT_SUCCESS;
}

} // namespace
} // namespace velmora

int main() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        return velmora::run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "win32_redraw_bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
