// velmora.exe started as whoever starts it asks: minimized and inactive (SW_SHOWMINNOACTIVE), it
// shows only its minimized main window and no wizard; restored, the main window opens in the
// normal state at its layout's size, and only then does the wizard come up.

#include "win32_fixture.h"

#include <string>

namespace velmora::testing {
namespace {

constexpr DWORD kPatienceMs = 60000;

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

template <class Condition> bool waitFor(Condition condition) {
    const DWORD started = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - started > kPatienceMs) return false;
        Sleep(10);
    }
    return true;
}

class StartupShowTest : public Win32Fixture {
protected:
    void TearDown() override {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, kPatienceMs);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    void start(WORD showCommand) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
        std::wstring commandLine = L"\"" + wide(VELMORA_EXE) + L"\"";
        // The program reads its stock pictures from the folder it is started in.
        const std::wstring folder = wide(VELMORA_SOURCE_DIR);
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                   &startup, &process_));
    }

    PROCESS_INFORMATION process_{};
};

HWND visibleWindow(const wchar_t* title) {
    const HWND window = FindWindowW(L"VelmoraForm", title);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

TEST_F(StartupShowTest, MinimizedWithoutActivationShowsNoWizardUntilTheMainWindowIsRestored) {
    start(SW_SHOWMINNOACTIVE);
    HWND mainWindow = nullptr;
    ASSERT_TRUE(waitFor([&] { return (mainWindow = visibleWindow(L"Velmora (VMR) v.1.1")) != nullptr; }));
    WaitForInputIdle(process_.hProcess, kPatienceMs);
    EXPECT_TRUE(IsIconic(mainWindow));
    EXPECT_EQ(visibleWindow(L"Velmora (VMR)"), nullptr);

    ShowWindow(mainWindow, SW_RESTORE);

    EXPECT_TRUE(waitFor([] { return visibleWindow(L"Velmora (VMR)") != nullptr; }));
    EXPECT_FALSE(IsZoomed(mainWindow));
    RECT outer{};
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(outer.right - outer.left, 696);
    EXPECT_EQ(outer.bottom - outer.top, 480);
}

TEST_F(StartupShowTest, NormalStartShowsTheMaximizedMainWindowAndTheWizard) {
    start(SW_SHOWNORMAL);
    EXPECT_TRUE(waitFor([] { return visibleWindow(L"Velmora (VMR)") != nullptr; }));
    const HWND mainWindow = visibleWindow(L"Velmora (VMR) v.1.1");
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(IsZoomed(mainWindow));
}

} // namespace
} // namespace velmora::testing
