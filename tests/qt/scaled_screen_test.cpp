// The windows on a scaled screen. ctest runs this suite once more at each of the factors 1.25,
// 1.5 and 2 (QT_SCALE_FACTOR); the other runs check factor 1. Qt scales every length in the
// layouts' pixels by the device pixel ratio itself; these tests read the widgets back in screen
// pixels, by the edge rule of ScreenScale, and look at what is drawn.

#include "about/about.h"
#include "app/main_form.h"
#include "platform/controls/image.h"
#include "platform/controls/screen_scale.h"
#include "qt/form_window.h"
#include "qt/main_window.h"
#include "qt/qt_fixture.h"
#include "qt/qt_printers.h"
#include "qt/view_style.h"
#include "support/test_pictures.h"
#include "wizard/stepform.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

Rect onScreen(const ScreenScale& scale, const QRect& layout) {
    return scale.toScreen(
        Rect{layout.left(), layout.top(), layout.left() + layout.width(), layout.top() + layout.height()});
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

QRect layoutRect(const Control& control) {
    return {control.left(), control.top(), control.width(), control.height()};
}

class ScaledScreenTest : public QtFixture {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
            GTEST_SKIP() << "the layouts' font is not installed";
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        application.CreateForm(Form3);
        wizard = std::make_unique<FormWindow>(application, *Form2, nullptr);
        informationBox = std::make_unique<FormWindow>(application, *Form3, nullptr);
        scale = screenScale(*wizard);
    }
    void TearDown() override {
        informationBox.reset();
        wizard.reset();
    }

    std::vector<std::pair<const QWidget*, const Form*>> windows() const {
        return {{wizard.get(), Form2}, {informationBox.get(), Form3}};
    }

    std::unique_ptr<FormWindow> wizard;
    std::unique_ptr<FormWindow> informationBox;
    ScreenScale scale;
};

// Every caption, measured in the font it is drawn in at this factor, fits the label's width
// on the screen; the face is the bitmap one only at a factor of 1. A label takes its caption's
// width where that is wider ("30 %" in the outline face), as an auto-sized label does, and at a
// factor of 1 no label is wider than its layout's.
TEST_F(ScaledScreenTest, EveryCaptionFitsItsScaledLabel) {
    RecordProperty("factor", std::to_string(scale.factor()));
    const QString face = scale.unscaled() ? QStringLiteral("MS Sans Serif") : QStringLiteral("Tahoma");
    if (!QFontDatabase::families().contains(face)) GTEST_SKIP() << face.toStdString() << " is not installed";
    int captions = 0;
    for (const auto& [window, form] : windows()) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            const auto& control = form->descendant<Label>(label->objectName().toStdString());
            SCOPED_TRACE(label->text().toStdString() + " at " + std::to_string(scale.dpi()) + " dpi");
            EXPECT_EQ(label->font().family(), face);
            const Rect shown = onScreen(scale, label->geometry());
            if (scale.unscaled()) {
                EXPECT_EQ(label->geometry(), layoutRect(control));
            }
            const double textWidth =
                QFontMetricsF(label->font(), label).horizontalAdvance(label->text()) * scale.factor();
            EXPECT_LE(std::ceil(textWidth - 0.01), shown.right - shown.left);
            ++captions;
        }
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text().isEmpty()) continue;
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_EQ(button->font().family(), face);
            const double textWidth = QFontMetricsF(button->font(), button).horizontalAdvance(button->text());
            EXPECT_LE(textWidth, button->width());
        }
    }
    EXPECT_GT(captions, 10);
}

// Two controls of one parent that do not overlap in the layout do not overlap on the screen
// either, where the widgets really are.
TEST_F(ScaledScreenTest, NoControlsOverlapThatDoNotInTheLayout) {
    for (const auto& [window, form] : windows()) {
        std::vector<const Control*> controls;
        std::vector<const Control*> pending{form};
        while (!pending.empty()) {
            const Control* parent = pending.back();
            pending.pop_back();
            for (const auto& child : parent->children()) {
                controls.push_back(child.get());
                pending.push_back(child.get());
            }
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = *controls[i];
                const Control& b = *controls[j];
                if (a.parent() != b.parent()) continue;
                const auto* viewA = window->findChild<QWidget*>(QString::fromStdString(a.name()));
                const auto* viewB = window->findChild<QWidget*>(QString::fromStdString(b.name()));
                if (viewA == nullptr || viewB == nullptr) continue;
                if (overlap(
                        scale.toScreen(Rect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()}),
                        scale.toScreen(Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()})))
                    continue;
                EXPECT_FALSE(overlap(onScreen(scale, viewA->geometry()), onScreen(scale, viewB->geometry())))
                    << a.name() << " and " << b.name() << " at " << scale.dpi() << " dpi";
            }
    }
}

constexpr std::string_view kMainLayout = R"(
TTestForm Form1 {
    caption "Main"
    at 0 0
    client 1016 709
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

// At a whole-number factor each picture pixel is a solid square block of the factor's size;
// at any factor every screen pixel of the canvas has one picture pixel's own colour, nothing
// smoothed in between.
TEST(ScaledCanvasTest, PicturePixelsComeOutAsSolidBlocks) {
    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    QtEventLoop loop;
    Application application{"Velmora", dialogs, desktop, loop};
    LayoutForm form(kMainLayout);
    Image& canvas = form.descendant<Image>("mainpic");
    MainWindow window(application, form, canvas, form.descendant<Gradient>("SRGradient1"));
    form.Show();
    const Bitmap picture = patternBitmap(800, 600);
    canvas.picture().assignBitmap(picture);
    const QImage screen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const ScreenScale scale = screenScale(window);
    ASSERT_EQ(screen.width(), scale.toScreen(1016));
    const Rect shown = canvas.shownCentred(screen.width(), screen.height(), scale);
    const auto colourOf = [](const Rgb& rgb) { return qRgb(rgb.red, rgb.green, rgb.blue); };
    if (scale.wholeFactor()) {
        const int f = scale.dpi() / ScreenScale::kLayoutDpi;
        for (const auto& [x, y] :
             {std::pair{0, 0}, {1, 0}, {0, 1}, {399, 299}, {400, 300}, {799, 599}, {123, 456}})
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx)
                    ASSERT_EQ(screen.pixel(shown.left + x * f + dx, shown.top + y * f + dy),
                              colourOf(picture.colourAt(x, y)))
                        << "picture pixel " << x << ", " << y;
    } else {
        // Every screen pixel of a row takes its colour from the picture pixel under it or a neighbour.
        const int y = 300;
        const int screenY = scale.toScreen(y) + shown.top;
        for (int sx = shown.left + 1; sx < shown.right - 1; ++sx) {
            const int x = (sx - shown.left) * ScreenScale::kLayoutDpi / scale.dpi();
            const QRgb got = screen.pixel(sx, screenY);
            bool picturePixel = false;
            for (int ny = y - 1; ny <= y + 1 && !picturePixel; ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(799, x + 1) && !picturePixel; ++nx)
                    picturePixel = got == colourOf(picture.colourAt(nx, ny));
            ASSERT_TRUE(picturePixel) << "screen column " << sx;
        }
    }
}

} // namespace
} // namespace velmora::testing
