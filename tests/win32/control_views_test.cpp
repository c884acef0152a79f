#include "win32/control_views.h"

#include "win32/form_window.h"
#include "win32/spin_edit_view.h"
#include "win32_fixture.h"

#include <commctrl.h>

#include <memory>
#include <string>

namespace velmora::testing {
namespace {

constexpr std::string_view kControlsLayout = R"(
TTestForm Form9 {
    caption "Controls"
    at 40 30
    client 400 200
    border single
    minMaxButtons false
    Panel Panel1 {
        bounds 0 0 400 200
        tabOrder 0
        ScrollBar ScrollBar2 {
            bounds 8 8 137 16
            tabOrder 0
            range 0 189
            position 91
            smallChange 1
            largeChange 1
            pageSize 0
            onChange ScrollBar2Change
        }
        SpinEdit xfs {
            bounds 160 8 65 22
            tabOrder 1
            range 1 800
            value 91
            maxLength 3
        }
        CheckBox CheckBox1 {
            caption "yes/no"
            bounds 8 40 97 17
            tabOrder 2
            checked true
        }
        Button Button3 {
            caption "Test"
            bounds 8 64 75 25
            tabOrder 3
            onClick Button3Click
        }
        Label Label1 {
            caption "A caption far wider than its label"
            bounds 8 100 40 13
        }
        Memo Memo1 {
            bounds 8 120 200 60
            readOnly true
            lines [
                "first"
                "second"
            ]
        }
    }
}
)";

class ControlViewsTest : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        if (IsSkipped()) return;
        HandlerTable handlers;
        handlers.add("ScrollBar2Change", [this](Control&) {
            ++scrollChanges;
            if (keepScrollBarAt >= 0) scrollBar().setPosition(keepScrollBarAt);
        });
        handlers.add("Button3Click", [this](Control&) { ++clicks; });
        form = std::make_unique<LayoutForm>(kControlsLayout, handlers);
        form->setHost(&application);
        window = std::make_unique<FormWindow>(application, *form, nullptr);
        form->Show();
    }

    ScrollBar& scrollBar() const { return form->descendant<ScrollBar>("ScrollBar2"); }
    SpinEdit& spinEdit() const { return form->descendant<SpinEdit>("xfs"); }

    // Types into the spin edit as the keyboard does: each character through the edit's messages.
    void type(const std::wstring& characters) {
        for (const wchar_t character : characters) PostMessageW(windowOf(spinEdit()), WM_CHAR, character, 1);
        deliverWaitingMessages();
    }

    int scrollChanges = 0;
    int keepScrollBarAt = -1;
    int clicks = 0;
    std::unique_ptr<LayoutForm> form;
    std::unique_ptr<FormWindow> window;
};

struct ScrollKeyCase {
    std::string name;
    WPARAM key;
    int expectedPosition;
};

class ScrollBarKeys : public ControlViewsTest, public ::testing::WithParamInterface<ScrollKeyCase> {};

// The scroll bar turns each key into the request Windows gives it; the control then moves.
TEST_P(ScrollBarKeys, MoveTheControlAndTheBarShowsItsPosition) {
    SendMessageW(windowOf(scrollBar()), WM_KEYDOWN, GetParam().key, 1);
    EXPECT_EQ(scrollBar().position(), GetParam().expectedPosition);
    EXPECT_EQ(GetScrollPos(windowOf(scrollBar()), SB_CTL), GetParam().expectedPosition);
    EXPECT_EQ(scrollChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollBarKeys,
    ::testing::Values(ScrollKeyCase{"Right", VK_RIGHT, 92}, ScrollKeyCase{"Down", VK_DOWN, 92},
                      ScrollKeyCase{"Left", VK_LEFT, 90},
                      ScrollKeyCase{"UpStepsLeftAsWindowsDoes", VK_UP, 90},
                      ScrollKeyCase{"PageDown", VK_NEXT, 92}, ScrollKeyCase{"PageUp", VK_PRIOR, 90},
                      ScrollKeyCase{"Home", VK_HOME, 0}, ScrollKeyCase{"End", VK_END, 189}),
    [](const ::testing::TestParamInfo<ScrollKeyCase>& info) { return info.param.name; });

TEST_F(ControlViewsTest, ScrollBarShowsWhereTheChangeHandlerLeftTheControl) {
    keepScrollBarAt = 5;
    SendMessageW(windowOf(scrollBar()), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(scrollBar().position(), 5);
    EXPECT_EQ(GetScrollPos(windowOf(scrollBar()), SB_CTL), 5);
}

TEST_F(ControlViewsTest, ProgramChangesMoveTheBarWithoutAnyGesture) {
    scrollBar().setPosition(120);
    EXPECT_EQ(GetScrollPos(windowOf(scrollBar()), SB_CTL), 120);
    EXPECT_EQ(scrollChanges, 1); // the program's own change, nothing echoed back
}

struct TypingCase {
    std::string name;
    std::wstring typed;
    std::string expectedText;
};

class SpinEditTyping : public ControlViewsTest, public ::testing::WithParamInterface<TypingCase> {};

// The whole text selected first, as a user does before typing a new number.
TEST_P(SpinEditTyping, GoesThroughTheControlsTypingRules) {
    SetFocus(windowOf(spinEdit()));
    spinEdit().userSelectAll();
    type(GetParam().typed);
    EXPECT_EQ(spinEdit().text(), GetParam().expectedText);
    EXPECT_EQ(textOf(windowOf(spinEdit())),
              std::wstring(GetParam().expectedText.begin(), GetParam().expectedText.end()));
}

INSTANTIATE_TEST_SUITE_P(Characters, SpinEditTyping,
                         ::testing::Values(TypingCase{"Digits", L"150", "150"},
                                           TypingCase{"NoMoreThanThreeCharacters", L"5000", "500"},
                                           TypingCase{"LettersRefused", L"1a2", "12"},
                                           TypingCase{"SignAndSeparatorTaken", L"-.", "-."},
                                           TypingCase{"EnterAndEscDoNothing", L"7\r\x1b", "7"}),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST_F(ControlViewsTest, SpinEditsUpKeyStepsTheValueAndBackspaceDeletes) {
    SetFocus(windowOf(spinEdit()));
    SendMessageW(windowOf(spinEdit()), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(spinEdit().text(), "92");
    spinEdit().userSelect(2, 0);
    SendMessageW(windowOf(spinEdit()), WM_KEYDOWN, VK_BACK, 1);
    EXPECT_EQ(spinEdit().text(), "9");
}

TEST_F(ControlViewsTest, SpinEditsArrowsStepTheValueAndLeaveTheFocusInTheField) {
    SetFocus(windowOf(spinEdit()));
    const HWND arrows = GetWindow(windowOf(spinEdit()), GW_HWNDNEXT);
    ASSERT_EQ(ControlView::of(arrows), ControlView::of(windowOf(spinEdit())));
    RECT bounds{};
    GetClientRect(arrows, &bounds);
    const LPARAM upperHalf = MAKELPARAM(bounds.right / 2, bounds.bottom / 4);
    SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, upperHalf);
    SendMessageW(arrows, WM_LBUTTONUP, 0, upperHalf);
    EXPECT_EQ(spinEdit().text(), "92");
    EXPECT_EQ(GetFocus(), windowOf(spinEdit()));
}

// The arrows are the field's buddy, placed by the system: inside the layout's bounds at their
// right edge (the system keeps them off the last pixels of the field's frame), as tall as the
// field and joined to its frame with no gap between them.
TEST_F(ControlViewsTest, SpinEditsArrowsAttachToTheFieldAsItsBuddy) {
    const HWND field = windowOf(spinEdit());
    const HWND arrows = GetWindow(field, GW_HWNDNEXT);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)), field);
    RECT fieldRect{};
    RECT arrowsRect{};
    GetWindowRect(field, &fieldRect);
    GetWindowRect(arrows, &arrowsRect);
    MapWindowPoints(nullptr, GetParent(field), reinterpret_cast<POINT*>(&fieldRect), 2);
    MapWindowPoints(nullptr, GetParent(field), reinterpret_cast<POINT*>(&arrowsRect), 2);
    EXPECT_EQ(fieldRect.left, 160);
    EXPECT_LE(arrowsRect.right, 160 + 65);
    EXPECT_GE(arrowsRect.right, 160 + 65 - 2);
    EXPECT_GE(fieldRect.right, arrowsRect.left);
    EXPECT_EQ(arrowsRect.top, fieldRect.top);
    EXPECT_EQ(arrowsRect.bottom, fieldRect.bottom);
}

// Enter presses only the focused button, so only the focused button wears the default frame:
// none while the focus is in a field.
TEST_F(ControlViewsTest, DefaultButtonFrameFollowsWhatEnterDoes) {
    const HWND button = windowOf(form->descendant<Button>("Button3"));
    const auto framed = [button] {
        return (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    SetFocus(button);
    EXPECT_TRUE(framed());
    // Where the focus lands after a file dialog: in a field, where Enter does nothing.
    SetFocus(windowOf(spinEdit()));
    EXPECT_FALSE(framed());
    SetFocus(button);
    EXPECT_TRUE(framed());
}

TEST_F(ControlViewsTest, SpinEditPasteTakesTheClipboardsTextUnfiltered) {
    ASSERT_TRUE(OpenClipboard(window->window()));
    EmptyClipboard();
    const std::wstring pasted = L"0x40";
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(data)), pasted.c_str(), pasted.size() + 1);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();

    SetFocus(windowOf(spinEdit()));
    spinEdit().userSelectAll();
    SendMessageW(windowOf(spinEdit()), WM_PASTE, 0, 0);
    EXPECT_EQ(spinEdit().text(), "0x4");
    EXPECT_EQ(spinEdit().value(), 4);
}

TEST_F(ControlViewsTest, CheckBoxClickTogglesTheControlAndShowsItsTick) {
    SendMessageW(windowOf(form->descendant<CheckBox>("CheckBox1")), BM_CLICK, 0, 0);
    EXPECT_FALSE(form->descendant<CheckBox>("CheckBox1").checked());
    EXPECT_EQ(SendMessageW(windowOf(form->descendant<CheckBox>("CheckBox1")), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
}

TEST_F(ControlViewsTest, ButtonClickRunsTheHandlerOnlyWhileEnabled) {
    Button& button = form->descendant<Button>("Button3");
    SendMessageW(windowOf(button), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(windowOf(button)));
    SendMessageW(windowOf(button), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlViewsTest, LabelGrowsToShowItsWholeCaption) {
    const HWND label = windowOf(form->descendant<Label>("Label1"));
    RECT bounds{};
    GetClientRect(label, &bounds);
    EXPECT_GT(bounds.right, 40);
    EXPECT_EQ(textOf(label), L"A caption far wider than its label");
}

TEST_F(ControlViewsTest, MemoShowsItsLinesReadOnly) {
    const HWND memo = windowOf(form->descendant<Memo>("Memo1"));
    EXPECT_EQ(textOf(memo), L"first\r\nsecond");
    EXPECT_NE(GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(ControlViewsTest, HidingAPageHidesItsControls) {
    form->descendant<Panel>("Panel1").setVisible(false);
    EXPECT_FALSE(IsWindowVisible(windowOf(spinEdit())));
    form->descendant<Panel>("Panel1").setVisible(true);
    EXPECT_TRUE(IsWindowVisible(windowOf(spinEdit())));
}

} // namespace
} // namespace velmora::testing
