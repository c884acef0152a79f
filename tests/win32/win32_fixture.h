#pragma once

#include "platform/application/application.h"
#include "platform/application/desktop.h"
#include "platform/controls/form.h"
#include "platform/controls/layout_loader.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"
#include "win32/control_view.h"
#include "win32/form_window.h"
#include "win32/win32_event_loop.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <string_view>

namespace velmora::testing {

// A form built from layout text that the test gives; its class in the text is TTestForm.
class LayoutForm : public Form {
public:
    explicit LayoutForm(std::string_view layout, const HandlerTable& handlers = {}) : Form("TTestForm") {
        loadLayoutText(*this, layout, "test layout", handlers);
    }
};

// An application with the real loops on a 1024 x 768 desktop; its boxes are scripted, so an
// error a handler lets escape is recorded instead of shown. Without a display (Wine with no X
// server) no window can be made, and the test is skipped.
class Win32Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        const HWND probe =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        if (probe == nullptr) GTEST_SKIP() << "no window can be made here (no display)";
        DestroyWindow(probe);
    }

    // Delivers every message waiting, as the program's loops do (dialog keys included).
    static void deliverWaitingMessages() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT)
            FormWindow::deliverNextMessage();
    }

    // The window that shows the control.
    static HWND windowOf(const Control& control) {
        const auto* view = dynamic_cast<const ControlView*>(control.observer());
        return view != nullptr ? view->window() : nullptr;
    }

    static std::wstring textOf(HWND window) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    Win32EventLoop loop{false};
    Application application{"Velmora", dialogs, desktop, loop};
};

} // namespace velmora::testing
