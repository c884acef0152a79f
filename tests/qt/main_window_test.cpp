#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "qt/main_window.h"
#include "qt/qt_fixture.h"
#include "qt/qt_printers.h"
#include "support/test_pictures.h"

#include <QImage>
#include <QTest>

namespace velmora::testing {
namespace {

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
    Image empty {
        bounds 0 0 100 100
        visible false
    }
}
)";

// The main window of a 1016 x 709 client area, drawn into a picture as the screen gets it.
class MainWindowTest : public QtFixture {
protected:
    MainWindowTest()
        : form(kMainLayout), canvas(form.descendant<Image>("mainpic")),
          window(application, form, canvas, form.descendant<Gradient>("SRGradient1")) {
        form.Show();
    }

    QImage shown() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    LayoutForm form;
    Image& canvas;
    MainWindow window;
};

TEST_F(MainWindowTest, GradientRunsFromRedOnTheTopRowToMaroonOnTheBottomRow) {
    const QImage picture = shown();
    ASSERT_EQ(picture.size(), QSize(1016, 709));
    for (const int x : {0, 500, 1015}) {
        EXPECT_EQ(picture.pixel(x, 0), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(x, 708), qRgb(128, 0, 0));
    }
    EXPECT_EQ(picture.pixel(0, 354), picture.pixel(1015, 354));
}

TEST_F(MainWindowTest, CanvasSitsCentredAtItsNaturalSize) {
    // 800 x 600, green, with a blue top-left and a white bottom-right pixel.
    Bitmap picture = solidBitmap(800, 600, {0, 255, 0});
    setPixel(picture, 0, 0, {0, 0, 255});
    setPixel(picture, 799, 599, {255, 255, 255});
    canvas.picture().assignBitmap(picture);

    const QImage screen = shown();
    EXPECT_EQ(screen.pixel(108, 54), qRgb(0, 0, 255));
    EXPECT_EQ(screen.pixel(907, 653), qRgb(255, 255, 255));
    EXPECT_EQ(screen.pixel(500, 300), qRgb(0, 255, 0));
    EXPECT_EQ(qGreen(screen.pixel(107, 54)), 0);
    EXPECT_EQ(qGreen(screen.pixel(908, 653)), 0);
}

TEST_F(MainWindowTest, ShowsEachNewCanvasAndNothingOfTheHiddenSlots) {
    form.descendant<Image>("empty").picture().assignBitmap(solidBitmap(100, 100, {255, 255, 255}));
    canvas.picture().assignBitmap(solidBitmap(800, 600, {0, 255, 0}));
    EXPECT_EQ(shown().pixel(500, 300), qRgb(0, 255, 0));
    canvas.Canvas().Draw(392, 246, solidBitmap(16, 16, {0, 0, 255}));
    const QImage screen = shown();
    EXPECT_EQ(screen.pixel(500, 300), qRgb(0, 0, 255));
    EXPECT_EQ(qGreen(screen.pixel(10, 10)), 0);
}

TEST_F(MainWindowTest, RefreshShowsPixelsWrittenThroughScanLines) {
    canvas.picture().assignBitmap(solidBitmap(800, 600, {0, 255, 0}));
    EXPECT_EQ(shown().pixel(500, 300), qRgb(0, 255, 0));
    // The mix writes rows in place, which the picture does not notice; it asks for a repaint.
    const auto row = canvas.picture().bitmap().scanLine(246);
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = 255;   // blue
        row[i + 1] = 0; // green
    }
    canvas.Refresh();
    EXPECT_EQ(shown().pixel(500, 300), qRgb(0, 0, 255));
}

// The client area a window system gives the window, not the layout's, is what the form and the
// canvas slot see: the white canvas made for an empty slot has that size.
TEST_F(MainWindowTest, ReportsItsRealClientSizeToTheForm) {
    window.resize(1280, 1005);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.clientWidth() == 1280; }, 5000));
    EXPECT_EQ(form.clientHeight(), 1005);
    EXPECT_EQ(canvas.width(), 1280);
    EXPECT_EQ(canvas.height(), 1005);

    canvas.Canvas().Draw(0, 0, solidBitmap(1, 1, {0, 0, 255}));

    const Bitmap* white = canvas.picture().bitmapIfAny();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width(), 1280);
    EXPECT_EQ(white->height(), 1005);
    EXPECT_EQ(white->colourAt(1279, 1004), (Rgb{255, 255, 255}));
}

} // namespace
} // namespace velmora::testing
