#include "win32/form_window.h"

#include "platform/controls/button.h"
#include "platform/controls/memo.h"
#include "platform/platform_error.h"
#include "win32_fixture.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

constexpr std::string_view kBoxLayout = R"(
TTestForm Form9 {
    caption "A box"
    at 40 30
    client 200 100
    border single
    minMaxButtons false
    onClose FormClose
    Button Button1 {
        caption "OK"
        bounds 8 8 75 25
        tabOrder 1
        onClick Button1Click
    }
    Memo Memo1 {
        bounds 8 40 180 50
        tabOrder 0
        readOnly true
        border false
        verticalScrollBar true
        lines [
            "first"
            "second"
        ]
    }
}
)";

class FormWindowTest : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        if (IsSkipped()) return;
        HandlerTable handlers;
        handlers.addClose("FormClose", [this](Control&, CloseAction&) {
            ++closings;
            if (refuseClosing) throw PlatformError::cannotCreateFile("C:\\readonly\\KTLW-VMR.cfg");
        });
        handlers.add("Button1Click", [this](Control&) { ++clicks; });
        form = std::make_unique<LayoutForm>(kBoxLayout, handlers);
        form->setHost(&application);
        window = std::make_unique<FormWindow>(application, *form, nullptr);
    }

    [[nodiscard]] HWND box() const { return window->window(); }

    // Presses a key in the window that has the focus, as the keyboard would.
    void pressKey(WPARAM key) {
        const HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
        deliverWaitingMessages();
    }

    int closings = 0;
    int clicks = 0;
    bool refuseClosing = false;
    std::unique_ptr<LayoutForm> form;
    std::unique_ptr<FormWindow> window;
};

TEST_F(FormWindowTest, HasTheLayoutsCaptionAndClientSizeOnlyACloseBoxAndTellsTheFormItsFrame) {
    EXPECT_EQ(textOf(box()), L"A box");
    RECT client{};
    GetClientRect(box(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(box(), GWL_STYLE));
    EXPECT_NE(style & WS_SYSMENU, 0U);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME), 0U);
    // The form's bounds are the real outer rectangle, so placing by them is exact.
    RECT outer{};
    GetWindowRect(box(), &outer);
    EXPECT_EQ(form->width(), outer.right - outer.left);
    EXPECT_EQ(form->height(), outer.bottom - outer.top);
}

TEST_F(FormWindowTest, CloseBoxClosesThroughTheForm) {
    form->Show();
    SendMessageW(box(), WM_CLOSE, 0, 0);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(IsWindowVisible(box()));
}

TEST_F(FormWindowTest, ClosingRefusedByTheCloseHandlerLeavesTheWindowOpenAndReportsTheError) {
    refuseClosing = true;
    form->Show();
    SendMessageW(box(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(box()));
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_EQ(dialogs.errors()[0].text, "Cannot create file C:\\readonly\\KTLW-VMR.cfg.");
}

TEST_F(FormWindowTest, FormsNewPlaceMovesTheWindowAndAMoveByTheUserGoesBackIntoTheForm) {
    form->Show();
    form->setLeft(50);
    RECT outer{};
    GetWindowRect(box(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 30);

    SetWindowPos(box(), nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(form->left(), 70);
    EXPECT_EQ(form->top(), 80);
}

constexpr std::string_view kDropLayout = R"(
TTestForm Form7 {
    caption "Drop here"
    at 40 30
    client 200 100
    onDropFiles FormDropFiles
}
)";

// A drop as the shell delivers it: a DROPFILES block followed by the wide names, each ended by a
// NUL and the list by one more.
HGLOBAL shellDrop(const std::vector<std::wstring>& files) {
    std::wstring names;
    for (const std::wstring& file : files) names += file + L'\0';
    names += L'\0';
    const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

TEST_F(FormWindowTest, OnlyAFormWithADropHandlerTakesDroppedFilesAndGetsThemByTheirFullNames) {
    EXPECT_EQ(GetWindowLongW(box(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

    std::vector<std::vector<std::string>> drops;
    HandlerTable handlers;
    std::unique_ptr<LayoutForm> dropForm;
    handlers.add("FormDropFiles", [&](Control&) { drops.push_back(dropForm->droppedFiles()); });
    dropForm = std::make_unique<LayoutForm>(kDropLayout, handlers);
    dropForm->setHost(&application);
    const FormWindow dropWindow(application, *dropForm, nullptr);
    EXPECT_NE(GetWindowLongW(dropWindow.window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

    SendMessageW(dropWindow.window(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(shellDrop({L"C:\\Pictures\\\u65e5\u672c.jpg", L"D:\\b.png"})), 0);
    EXPECT_EQ(drops, (std::vector<std::vector<std::string>>{
                         {"C:\\Pictures\\\xe6\x97\xa5\xe6\x9c\xac.jpg", "D:\\b.png"}}));
}

TEST_F(FormWindowTest, ShownFirstGivesTheFocusToTheFirstControlInTabOrder) {
    form->Show();
    EXPECT_EQ(GetFocus(), windowOf(form->descendant<Memo>("Memo1")));
}

// The frame lies just outside the focused control, in the space its parent paints: two pixels
// at 96 DPI left of the button at (8, 8).
TEST_F(FormWindowTest, FocusedControlGetsAHighlightFrameThatFollowsTheFocus) {
    form->Show();
    const auto frameColourLeftOfTheButton = [this] {
        UpdateWindow(box());
        const HDC dc = GetDC(box());
        const COLORREF colour = GetPixel(dc, 7, 20);
        ReleaseDC(box(), dc);
        return colour;
    };
    pressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), windowOf(form->descendant<Button>("Button1")));
    EXPECT_EQ(frameColourLeftOfTheButton(), GetSysColor(COLOR_HIGHLIGHT));
    pressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), windowOf(form->descendant<Memo>("Memo1")));
    EXPECT_NE(frameColourLeftOfTheButton(), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(FormWindowTest, TabMovesOnFromTheMemoAndEnterPressesTheFocusedButton) {
    form->Show();
    pressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), windowOf(form->descendant<Button>("Button1")));
    pressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormWindowTest, EnterAndEscInTheMemoPressAndCloseNothing) {
    form->Show();
    ASSERT_EQ(GetFocus(), windowOf(form->descendant<Memo>("Memo1")));
    // A multi-line edit in a dialog would send its parent WM_CLOSE for Esc.
    pressKey(VK_ESCAPE);
    pressKey(VK_RETURN);
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(IsWindowVisible(box()));
}

TEST_F(FormWindowTest, EscPressesNothing) {
    form->Show();
    pressKey(VK_TAB);
    pressKey(VK_ESCAPE);
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(IsWindowVisible(box()));
}

// What a timer finds while a modal loop runs, and the closing it then asks for.
std::function<void()>* duringModalLoop = nullptr;
void CALLBACK runDuringModalLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    (*duringModalLoop)();
}

TEST_F(FormWindowTest, ModalFormDisablesTheProgramsOtherWindowsUntilItCloses) {
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                       nullptr, nullptr, nullptr);
    bool otherEnabledMeanwhile = true;
    std::function<void()> check = [&] {
        otherEnabledMeanwhile = IsWindowEnabled(other) != FALSE;
        application.dispatch([this] { form->Close(); });
    };
    duringModalLoop = &check;
    SetTimer(nullptr, 0, 10, runDuringModalLoop);

    EXPECT_EQ(form->ShowModal(), ModalResult::Cancel);

    EXPECT_FALSE(otherEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(IsWindowVisible(box()));
    duringModalLoop = nullptr;
    DestroyWindow(other);
}

} // namespace
} // namespace velmora::testing
