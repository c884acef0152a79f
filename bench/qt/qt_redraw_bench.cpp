// Moving a logo's scroll bar by one step on a 1920 x 1080 maximized main window, from the key
// event to the repainted canvas. Goal: a median of at most 8 ms, and at most 2 times the time of
// repainting the whole window alone. Two measures of the step, each timed alternately with that
// repaint in every iteration: as the program runs (the areas the step changed are repainted at
// once) and followed by a repaint of the whole window. The counters give both medians and their
// ratio.
//
// The real windows of the program are built as velmora builds them, on Qt's offscreen platform
// with one 1920 x 1080 screen unless QT_QPA_PLATFORM names another (under Xvfb, for instance).
// A bundled picture is loaded and the wizard taken to page 1, where each step of ScrollBar2
// (the simulator logo's X) redraws the canvas with both logos. Build with CMAKE_BUILD_TYPE=Release.

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "platform/application/event_loop.h"
#include "qt/program_windows.h"
#include "qt/qt_desktop.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"
#include "timing_against_baseline.h"
#include "wizard/stepform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

constexpr QSize kWindowSize{1920, 1080};

// A key press, delivered to the widget as Qt delivers one to the widget with the focus.
void pressKey(QWidget& widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The program's three windows on page 1 of the wizard, with a picture loaded. The loops return
// at once, so the modal wizard stays open for the benchmark to drive.
class ProgramOnPageOne {
public:
    explicit ProgramOnPageOne(const QString& settingsFolder) {
        application_.CreateForm(Form1);
        application_.CreateForm(Form2);
        application_.CreateForm(Form3);
        Form2->setPaths({VELMORA_SOURCE_DIR "/VMR-data",
                         (settingsFolder + "/KTLW-VMR.cfg").toStdString(),
                         {},
                         noSimulatorFolder});
        windows_ = std::make_unique<ProgramWindows>(application_);
        application_.Run();

        dialogs_.queueOpen(VELMORA_SOURCE_DIR "/tests/data/bmpsuite/g/rgb24.bmp");
        application_.dispatch([] { Form2->Button7->userClick(); });
        application_.dispatch([] { Form2->Button2->userClick(); });
        if (!dialogs_.errors().empty())
            throw std::runtime_error("the wizard reported: " + dialogs_.errors().front().text);

        MainWindow& window = windows_->mainWindow();
        QCoreApplication::processEvents();
        // Another platform's screen may be of another size: then the window is sized by hand.
        if (window.size() != kWindowSize) {
            window.showNormal();
            window.resize(kWindowSize);
            QCoreApplication::processEvents();
        }
        scrollBar_ = windows_->wizard().findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
        if (scrollBar_ == nullptr) throw std::runtime_error("the wizard has no ScrollBar2");
    }

    [[nodiscard]] MainWindow& mainWindow() const { return windows_->mainWindow(); }
    [[nodiscard]] QScrollBar& scrollBar() const { return *scrollBar_; }

private:
    ScriptedDialogHost dialogs_;
    QtDesktop desktop_;
    HeadlessEventLoop loop_;
    Application application_{"velmora", dialogs_, desktop_, loop_};
    // Destroyed first: the windows observe the forms the application owns.
    std::unique_ptr<ProgramWindows> windows_;
    QScrollBar* scrollBar_ = nullptr;
};

// Times one scroll-bar step, finished by `repaint`, against a repaint of the whole window in
// every iteration. Right, then Left: every step moves the logo, never stopping at an end of the bar.
template <typename Repaint> void timeStepAgainstWholeRepaint(benchmark::State& state, Repaint repaint) {
    const QTemporaryDir settingsFolder;
    const ProgramOnPageOne program(settingsFolder.path());
    MainWindow& window = program.mainWindow();
    QScrollBar& scrollBar = program.scrollBar();

    const int before = Form2->ScrollBar2->position();
    pressKey(scrollBar, Qt::Key_Right);
    if (Form2->ScrollBar2->position() != before + 1) {
        state.SkipWithError("the Right key did not move ScrollBar2 by one step");
        return;
    }
    pressKey(scrollBar, Qt::Key_Left);

    bool right = true;
    bench::timeAgainstBaseline(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            pressKey(scrollBar, right ? Qt::Key_Right : Qt::Key_Left);
            repaint(window);
            right = !right;
        },
        [&] { window.repaint(); });
    state.SetLabel(QStringLiteral("%1x%2 window").arg(window.width()).arg(window.height()).toStdString());
}

// As the program runs: the step asks for the changed areas to be repainted (the canvas, the
// scroll bar, the spin edit), and the pending repaints are done at once.
void BM_ScrollBarStepToRepaintedCanvas(benchmark::State& state) {
    timeStepAgainstWholeRepaint(
        state, [](MainWindow&) { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); });
}
BENCHMARK(BM_ScrollBarStepToRepaintedCanvas)->UseManualTime()->Unit(benchmark::kMillisecond);

// The step followed by a repaint of the whole main window, gradient and all.
void BM_ScrollBarStepWithWholeWindowRepaint(benchmark::State& state) {
    timeStepAgainstWholeRepaint(state, [](MainWindow& window) { window.repaint(); });
}
BENCHMARK(BM_ScrollBarStepWithWholeWindowRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char* argv[]) {
    // The screen of the offscreen platform, described in a file that must outlive the application.
    const QTemporaryDir runtimeFolder;
    if (!runtimeFolder.isValid()) {
        std::cerr << "qt_redraw_bench: cannot make a temporary folder\n";
        return EXIT_FAILURE;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        const QString screens = runtimeFolder.filePath(QStringLiteral("screens.json"));
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly)) {
            std::cerr << "qt_redraw_bench: cannot write " << screens.toStdString() << '\n';
            return EXIT_FAILURE;
        }
        file.write(R"({"windowFrameMargins": false,
                       "screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screens));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));

    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
