// velmora.exe from its start to the wizard on the screen, beside the same for the plainest
// Windows program: one that registers a window class and shows one empty window. Goal: under
// 1 s. Each run starts the program as a new process, waits until the window is visible (polling
// every millisecond), then ends the process; the baseline is this program itself, started with
// --show-window. Run it from the folder that holds VMR-data:
//   win32_start_bench VELMORA_EXE [RUNS]

#include "win32_timing.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

constexpr const wchar_t* kBaselineTitle = L"Start baseline";
constexpr DWORD kPatienceMs = 60000;

int showWindowUntilEnded(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"StartBaseline";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(L"StartBaseline", kBaselineTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 466, 216, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return EXIT_SUCCESS;
}

// Starts the command line and waits until a visible top-level window of that class and title
// exists; the process is ended afterwards, outside the timing.
class Run {
public:
    explicit Run(std::wstring commandLine) : commandLine_(std::move(commandLine)) {}

    void start(const wchar_t* windowClass, const wchar_t* title) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine_.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_))
            throw std::runtime_error("cannot start a program");
        const DWORD started = GetTickCount();
        for (;;) {
            const HWND window = FindWindowW(windowClass, title);
            if (window != nullptr && IsWindowVisible(window)) return;
            if (GetTickCount() - started > kPatienceMs) throw std::runtime_error("no window came up");
            Sleep(1);
        }
    }

    void end() {
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, kPatienceMs);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
    }

private:
    std::wstring commandLine_;
    PROCESS_INFORMATION process_{};
};

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

} // namespace
} // namespace velmora

int wmain(int argc, wchar_t** argv) {
    using namespace velmora;
    if (argc == 2 && std::wcscmp(argv[1], L"--show-window") == 0)
        return showWindowUntilEnded(GetModuleHandleW(nullptr));
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: win32_start_bench VELMORA_EXE [RUNS]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::wcstol(argv[2], nullptr, 10) : 20;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Run baseline(quoted(self) + L" --show-window");
    Run velmora(quoted(argv[1]));
    try {
        const bench::Medians medians = bench::timeAgainstBaseline(
            runs,
            [&] {
                baseline.end();
                velmora.end();
            },
            [&] { velmora.start(L"VelmoraForm", L"Velmora (VMR)"); },
            [&] { baseline.start(L"StartBaseline", kBaselineTitle); });
        baseline.end();
        velmora.end();
        bench::report("start to a shown wizard", runs, medians, "ms", 1e3);
    } catch (const std::exception& error) {
        baseline.end();
        velmora.end();
        std::fprintf(stderr, "win32_start_bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
