// velmora.exe started as whoever starts it asks: minimized and inactive (SW_SHOWMINNOACTIVE), it
// shows only its minimized main window and no wizard; restored, the main window opens in the
// normal state at its layout's size, and only then does the wizard come up.

#include "win32/dpi_awareness.h"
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
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.c_str(), &startup, &process_));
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
    // The manifest made the program per-monitor aware: the system scales none of its windows.
    EXPECT_EQ(windowDpiAwareness(mainWindow), DpiAwareness::PerMonitor);
    EXPECT_EQ(windowDpiAwareness(visibleWindow(L"Velmora (VMR)")), DpiAwareness::PerMonitor);
}

// The manifest resource as the program file holds it.
std::string manifestOf(const std::wstring& program) {
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return {};
    std::string text;
    if (const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        if (bytes != nullptr) text.assign(bytes, SizeofResource(module, resource));
    }
    FreeLibrary(module);
    return text;
}

TEST(ManifestTest, ProgramFileHoldsTheApplicationManifest) {
    const std::string manifest = manifestOf(wide(VELMORA_EXE));
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1 in " << VELMORA_EXE;
    for (const char* part : {
             ">PerMonitorV2, system</dpiAwareness>",
             "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
         })
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

// The program asks the system at start how its windows are scaled, with the call it makes
// there, and ends aware. The system answers (Wine 8 counts a program without a manifest, as
// this test program is, as per-monitor aware already; Windows as unaware, which the call then
// changes).
TEST(DpiAwarenessTest, TheSystemAnswersAndTheProgramEndsAware) {
    EXPECT_NE(currentDpiAwareness(), DpiAwareness::Unknown);
    const DpiAwareness awareness = becomeDpiAware();
    EXPECT_TRUE(awareness == DpiAwareness::System || awareness == DpiAwareness::PerMonitor);
    EXPECT_EQ(currentDpiAwareness(), awareness);
}

} // namespace
} // namespace velmora::testing
