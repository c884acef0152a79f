#include "win32/main_window.h"

#include "platform/graphics/bitmap.h"
#include "win32_fixture.h"

#include <memory>

namespace velmora::testing {
namespace {

// A main window in the normal state, its client area the size the test sets.
constexpr std::string_view kMainLayout = R"(
TTestForm Form1 {
    caption "Main"
    bounds 0 0 300 200
    border sizeable
    minMaxButtons true
    Gradient SRGradient1 {
        align client
        startColour #FF0000
        endColour #800000
    }
    Image mainpic {
        align client
        center true
    }
}
)";

class MainWindowTest : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        if (IsSkipped()) return;
        form = std::make_unique<LayoutForm>(kMainLayout);
        form->setHost(&application);
        window = std::make_unique<MainWindow>(application, *form, form->descendant<Image>("mainpic"),
                                              form->descendant<Gradient>("SRGradient1"), false);
        form->Show();
    }

    void setClientSize(int width, int height) {
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window->window(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window->window(), GWL_EXSTYLE)));
        SetWindowPos(window->window(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        UpdateWindow(window->window());
    }

    std::unique_ptr<LayoutForm> form;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, CanvasChangeAsksToRepaintOnlyTheCentredCanvas) {
    setClientSize(1016, 709);
    ValidateRect(window->window(), nullptr);

    form->descendant<Image>("mainpic").picture().assignBitmap(Bitmap(800, 600, PixelFormat::pf24bit));

    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window->window(), &update, FALSE));
    EXPECT_EQ(update.left, 108);
    EXPECT_EQ(update.top, 54);
    EXPECT_EQ(update.right, 908);
    EXPECT_EQ(update.bottom, 654);
}

// The client area the system gives the window, not the layout's, is what the form and the canvas
// slot see: the white canvas made for an empty slot covers the whole client area.
TEST_F(MainWindowTest, ReportsItsRealClientSizeToTheForm) {
    setClientSize(1016, 709);
    EXPECT_EQ(form->clientWidth(), 1016);
    EXPECT_EQ(form->clientHeight(), 709);
    Image& canvas = form->descendant<Image>("mainpic");
    canvas.Canvas().Draw(0, 0, Bitmap(1, 1, PixelFormat::pf24bit));
    const Bitmap* white = canvas.picture().bitmapIfAny();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width(), 1016);
    EXPECT_EQ(white->height(), 709);
}

TEST_F(MainWindowTest, PaintsEveryPixelItselfSoNothingIsErasedFirst) {
    EXPECT_EQ(SendMessageW(window->window(), WM_ERASEBKGND, 0, 0), 1);
}

} // namespace
} // namespace velmora::testing
