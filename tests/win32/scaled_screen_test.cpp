// The windows on screens of 96, 120, 144 and 192 DPI. Each window is told of its new DPI as
// Windows tells a window dragged onto another monitor (WM_DPICHANGED with the suggested
// rectangle); then the real child windows are read back: their places by the one rule for
// scaled layouts, every caption within its window, no two controls overlapping that are apart in
// the layout, the font's face and height, and the canvas's picture pixels as solid blocks.

#include "about/about.h"
#include "app/main_form.h"
#include "platform/controls/screen_scale.h"
#include "support/test_pictures.h"
#include "win32/control_view.h"
#include "win32/form_window.h"
#include "win32/main_window.h"
#include "win32/view_style.h"
#include "win32_fixture.h"
#include "wizard/stepform.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

RECT inParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

Rect layoutRect(const Control& control) {
    return {control.left(), control.top(), control.left() + control.width(),
            control.top() + control.height()};
}

// Tells the window its screen has that DPI now, with the rectangle Windows would suggest: the
// same top-left corner, the client area scaled and the frame around it.
RECT moveToScreenOf(HWND window, int dpi, int fromDpi) {
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const ScreenScale from(fromDpi);
    const ScreenScale to(dpi);
    RECT suggested{0, 0, to.toScreen(from.toLayout(client.right)), to.toScreen(from.toLayout(client.bottom))};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    OffsetRect(&suggested, outer.left - suggested.left, outer.top - suggested.top);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

std::vector<const Control*> descendants(const Control& root) {
    std::vector<const Control*> found;
    for (const auto& child : root.children()) {
        found.push_back(child.get());
        const std::vector<const Control*> below = descendants(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

class ScaledScreenTest : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        if (IsSkipped()) return;
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        application.CreateForm(Form3);
        wizard = std::make_unique<FormWindow>(application, *Form2, nullptr);
        informationBox = std::make_unique<FormWindow>(application, *Form3, nullptr);
    }
    void TearDown() override {
        informationBox.reset();
        wizard.reset();
    }

    std::vector<std::pair<FormWindow*, const Form*>> windows() const {
        return {{wizard.get(), Form2}, {informationBox.get(), Form3}};
    }

    std::unique_ptr<FormWindow> wizard;
    std::unique_ptr<FormWindow> informationBox;
};

TEST_F(ScaledScreenTest, ControlsSitByTheRuleAndCaptionsFitInTheScaledFont) {
    int shownDpi = 96;
    for (const int dpi : kDpis) {
        const ScreenScale scale(dpi);
        for (const auto& [window, form] : windows()) {
            const RECT suggested = moveToScreenOf(window->window(), dpi, shownDpi);
            SCOPED_TRACE(form->name() + " at " + std::to_string(dpi) + " dpi");
            EXPECT_EQ(window->scale(), scale);
            // The window takes the rectangle the system suggests.
            RECT outer{};
            GetWindowRect(window->window(), &outer);
            EXPECT_TRUE(EqualRect(&outer, &suggested));
            for (const Control* control : descendants(*form)) {
                const auto* view = dynamic_cast<const ControlView*>(control->observer());
                if (view == nullptr) continue;
                SCOPED_TRACE(control->name());
                const RECT shown = inParent(view->window());
                const Rect expected = scale.toScreen(layoutRect(*control));
                EXPECT_EQ(shown.left, expected.left);
                EXPECT_EQ(shown.top, expected.top);
                // Labels grow to their caption; a spin edit's field gives the arrows their width.
                if (dynamic_cast<const Label*>(control) != nullptr ||
                    dynamic_cast<const SpinEdit*>(control) != nullptr) {
                    EXPECT_GE(shown.bottom, expected.bottom);
                } else {
                    EXPECT_EQ(shown.right, expected.right);
                    EXPECT_EQ(shown.bottom, expected.bottom);
                }
                const auto font = reinterpret_cast<HFONT>(SendMessageW(view->window(), WM_GETFONT, 0, 0));
                if (font == nullptr) continue;
                LOGFONTW description{};
                ASSERT_NE(GetObjectW(font, sizeof description, &description), 0);
                const ScaledFont scaled =
                    scaledFont(control->font().name.c_str(), control->font().height, scale);
                EXPECT_EQ(description.lfHeight, scaled.screenHeight);
                EXPECT_EQ(description.lfFaceName, windowText(scaled.face));
                if (const auto* label = dynamic_cast<const Label*>(control);
                    label != nullptr && !label->caption().empty()) {
                    EXPECT_LE(textExtent(font, windowText(label->caption())).cx, shown.right - shown.left);
                }
            }
        }
        shownDpi = dpi;
    }
}

TEST_F(ScaledScreenTest, NoControlsOverlapThatAreApartInTheLayout) {
    int shownDpi = 96;
    for (const int dpi : kDpis) {
        for (const auto& [window, form] : windows()) {
            moveToScreenOf(window->window(), dpi, shownDpi);
            const std::vector<const Control*> controls = descendants(*form);
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    const Control& a = *controls[i];
                    const Control& b = *controls[j];
                    const auto* viewA = dynamic_cast<const ControlView*>(a.observer());
                    const auto* viewB = dynamic_cast<const ControlView*>(b.observer());
                    if (a.parent() != b.parent() || viewA == nullptr || viewB == nullptr) continue;
                    const Rect layoutA = layoutRect(a);
                    const Rect layoutB = layoutRect(b);
                    if (overlap({layoutA.left, layoutA.top, layoutA.right, layoutA.bottom},
                                {layoutB.left, layoutB.top, layoutB.right, layoutB.bottom}))
                        continue;
                    EXPECT_FALSE(overlap(inParent(viewA->window()), inParent(viewB->window())))
                        << a.name() << " and " << b.name() << " at " << dpi << " dpi";
                }
        }
        shownDpi = dpi;
    }
}

constexpr std::string_view kMainLayout = R"(
TTestForm Form9 {
    caption "Main"
    bounds 0 0 300 250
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

// At 200 % each picture pixel is a 2 x 2 block of its own colour; the client area in layout
// pixels goes back into the form.
TEST_F(ScaledScreenTest, CanvasPixelsComeOutAsTwoByTwoBlocks) {
    LayoutForm form(kMainLayout);
    form.setHost(&application);
    Image& canvas = form.descendant<Image>("mainpic");
    MainWindow window(application, form, canvas, form.descendant<Gradient>("SRGradient1"), false);
    form.Show();
    moveToScreenOf(window.window(), 192, 96);
    const Bitmap picture = patternBitmap(200, 150);
    canvas.picture().assignBitmap(picture);
    UpdateWindow(window.window());
    deliverWaitingMessages();

    RECT client{};
    GetClientRect(window.window(), &client);
    EXPECT_EQ(form.clientWidth(), ScreenScale(192).toLayout(client.right));
    const Rect shown = canvas.shownCentred(client.right, client.bottom, ScreenScale(192));
    ASSERT_EQ(shown.right - shown.left, 400);

    HDC screen = GetDC(window.window());
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {99, 74}, {100, 75}, {199, 149}, {57, 33}}) {
        const Rgb colour = picture.colourAt(x, y);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(GetPixel(screen, shown.left + 2 * x + dx, shown.top + 2 * y + dy),
                          RGB(colour.red, colour.green, colour.blue))
                    << "picture pixel " << x << ", " << y;
    }
    ReleaseDC(window.window(), screen);
}

} // namespace
} // namespace velmora::testing
