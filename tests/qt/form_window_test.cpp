#include "app/main_form.h"
#include "platform/controls/form.h"
#include "platform/platform_error.h"
#include "qt/form_window.h"
#include "qt/main_window.h"
#include "qt/qt_fixture.h"
#include "qt/qt_printers.h"
#include "support/headless_application.h"
#include "support/temporary_folder.h"
#include "wizard/stepform.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMoveEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <string>

namespace velmora::testing {
namespace {

constexpr std::string_view kDialogLayout = R"(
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
    }
}
)";

class FormWindowTest : public QtFixture {
protected:
    FormWindowTest() {
        HandlerTable handlers;
        handlers.addClose("FormClose", [this](Control&, CloseAction&) {
            ++closings;
            if (refuseClosing) throw PlatformError::cannotCreateFile("/readonly/KTLW-VMR.cfg");
        });
        form = std::make_unique<LayoutForm>(kDialogLayout, handlers);
        form->setHost(&application);
        window = std::make_unique<FormWindow>(application, *form, nullptr);
    }

    int closings = 0;
    bool refuseClosing = false;
    std::unique_ptr<LayoutForm> form;
    std::unique_ptr<FormWindow> window;
};

TEST_F(FormWindowTest, HasTheLayoutsCaptionFixedClientSizeAndOnlyACloseBox) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A box"));
    EXPECT_EQ(window->minimumSize(), QSize(200, 100));
    EXPECT_EQ(window->maximumSize(), QSize(200, 100));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(FormWindowTest, CloseBoxClosesThroughTheForm) {
    form->Show();
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FormWindowTest, ClosingRefusedByTheCloseHandlerLeavesTheWindowOpenAndReportsTheError) {
    refuseClosing = true;
    form->Show();
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_EQ(dialogs.errors()[0].text, "Cannot create file /readonly/KTLW-VMR.cfg.");
}

TEST_F(FormWindowTest, ModalFormRunsApplicationModalUntilItCloses) {
    Qt::WindowModality modalityWhileShown = Qt::NonModal;
    QTimer::singleShot(0, window.get(), [&] {
        modalityWhileShown = window->windowModality();
        window->close();
    });
    EXPECT_EQ(form->ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(modalityWhileShown, Qt::ApplicationModal);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FormWindowTest, FormsNewPlaceMovesTheWindow) {
    form->Show();
    form->setBounds(300, 200, form->width(), form->height());
    EXPECT_EQ(window->pos(), QPoint(300, 200));
}

// The program's own main window and wizard, with the stock pictures of the repository and a
// settings file of the test's own.
class WizardWindowTest : public ::testing::Test {
protected:
    WizardWindowTest() {
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        Form2->setPaths({std::string(VELMORA_SOURCE_DIR) + "/VMR-data", folder.file("KTLW-VMR.cfg"),
                         folder.path().string(), noSimulatorFolder});
    }

    TemporaryFolder folder;
    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    QtEventLoop loop;
    Application application{"Velmora", dialogs, desktop, loop};
};

TEST_F(WizardWindowTest, OpensAtTheDesktopsBottomRightCornerBeforeItIsDrawn) {
    FormWindow wizard(application, *Form2, nullptr);

    QPoint placeWhenShown;
    class ShowWatch : public QObject {
    public:
        explicit ShowWatch(QPoint& place) : place_(place) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) place_ = static_cast<QWidget*>(watched)->pos();
            return false;
        }

    private:
        QPoint& place_;
    } watch(placeWhenShown);
    wizard.installEventFilter(&watch);

    // 472 x 241 outside: client 466 x 216 in the standard frame, the real one being unknown yet.
    ASSERT_EQ(Form2->width(), 472);
    ASSERT_EQ(Form2->height(), 241);
    Form2->Show();
    EXPECT_TRUE(dialogs.errors().empty());
    // The offscreen platform frames its windows too, and tells the frame before the window is
    // first drawn: the outer frame sits exactly in the corner from the start.
    EXPECT_EQ(placeWhenShown, wizard.pos());
    const QRect outer = wizard.frameGeometry();
    EXPECT_NE(outer, wizard.geometry());
    EXPECT_EQ(outer.right() + 1, 1024);
    EXPECT_EQ(outer.bottom() + 1, 768 - 32);
}

// A drop is delivered as the desktop delivers it: a drag entering the window, then the drop.
bool dropOn(QWidget& window, QMimeData& data) {
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

TEST_F(WizardWindowTest, DroppedFileGoesToTheWizardAsIfChosenInTheOpenDialog) {
    MainWindow mainWindow(application, *Form1, *Form1->mainpic, *Form1->SRGradient1);
    FormWindow wizard(application, *Form2, &mainWindow);
    Form2->Show();
    EXPECT_TRUE(wizard.acceptDrops());
    EXPECT_FALSE(mainWindow.acceptDrops());

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    EXPECT_FALSE(dropOn(wizard, text));
    EXPECT_EQ(Form2->Edit1->text(), "");

    const std::string picture = std::string(VELMORA_TEST_DATA_DIR) + "/bmpsuite/g/rgb24.bmp";
    QMimeData files;
    files.setUrls({QUrl(QStringLiteral("https://example.org/x.bmp")),
                   QUrl::fromLocalFile(QString::fromStdString(picture))});
    EXPECT_TRUE(dropOn(wizard, files));
    EXPECT_EQ(Form2->Edit1->text(), picture);
    EXPECT_TRUE(Form2->Button2->enabled());
    EXPECT_TRUE(dialogs.openRequests().empty());
    EXPECT_TRUE(dialogs.errors().empty());
}

constexpr std::string_view kMainLayout = R"(
TTestForm Form8 {
    caption "Main"
    at 100 50
    client 600 400
}
)";

constexpr std::string_view kBoxLayout = R"(
TTestForm Form9 {
    caption "Box"
    at 0 0
    client 200 100
    border single
    minMaxButtons false
    placement mainFormCenter
}
)";

constexpr std::string_view kMaximizedMainLayout = R"(
TTestForm Form8 {
    caption "Main"
    at 100 50
    client 600 400
    windowState maximized
}
)";

template <const std::string_view& Layout> class TestForm : public LayoutForm {
public:
    explicit TestForm(Application&) : LayoutForm(Layout) {}
};
using MainTestForm = TestForm<kMainLayout>;
using BoxTestForm = TestForm<kBoxLayout>;
using MaximizedMainTestForm = TestForm<kMaximizedMainLayout>;

// Two forms created by the application as the program creates its own: the first is the main form.
class TwoFormsTest : public QtFixture {
protected:
    // Made and owned by the application, through CreateForm as the program does.
    template <class Form> Form* createForm() {
        Form* form = nullptr;
        application.CreateForm(form);
        return form;
    }
};

TEST_F(TwoFormsTest, BoxCentredOverTheMainWindowAtFirstKeepsItsPlaceAfterwards) {
    auto* mainForm = createForm<MainTestForm>();
    auto* box = createForm<BoxTestForm>();
    FormWindow mainWindow(application, *mainForm, nullptr);
    FormWindow boxWindow(application, *box, nullptr);
    mainForm->Show();

    // The box is placed in the standard frame first, and again once the platform has framed it.
    box->Show();
    const QRect main = mainWindow.frameGeometry();
    const QRect outer = boxWindow.frameGeometry();
    const PixelPoint centred =
        centredOver({main.x(), main.y(), main.width(), main.height()}, outer.width(), outer.height());
    EXPECT_EQ(boxWindow.pos(), QPoint(centred.x, centred.y));
    EXPECT_EQ(box->left(), centred.x);

    // The user drags the box away; the window system reports where it went.
    const QPoint centredPlace = boxWindow.pos();
    boxWindow.move(20, 10);
    QMoveEvent moved(QPoint(20, 10), centredPlace);
    QSpontaneKeyEvent::setSpontaneous(&moved);
    QApplication::instance()->notify(&boxWindow, &moved); // sendEvent would clear the flag
    EXPECT_EQ(box->left(), 20);
    EXPECT_EQ(box->top(), 10);
    box->Close();
    box->Show();
    EXPECT_EQ(boxWindow.pos(), QPoint(20, 10));
}

TEST_F(TwoFormsTest, OwnedWindowIsADialogTransientForItsOwner) {
    auto* mainForm = createForm<MainTestForm>();
    auto* box = createForm<BoxTestForm>();
    FormWindow mainWindow(application, *mainForm, nullptr);
    auto* boxWindow = new FormWindow(application, *box, &mainWindow);
    mainForm->Show();
    box->Show();

    EXPECT_EQ(mainWindow.windowType(), Qt::Window);
    EXPECT_EQ(boxWindow->windowType(), Qt::Dialog);
    ASSERT_NE(boxWindow->windowHandle(), nullptr);
    EXPECT_EQ(boxWindow->windowHandle()->transientParent(), mainWindow.windowHandle());
}

// A window shown maximized has its maximized client area by the time it is activated, and the
// form knows it: the canvas the wizard may draw then takes that size.
TEST_F(TwoFormsTest, ActivationSeesTheMaximizedClientArea) {
    auto* mainForm = createForm<MaximizedMainTestForm>();
    FormWindow mainWindow(application, *mainForm, nullptr);
    QSize atActivation;
    mainForm->OnActivate = [&](Control&) {
        atActivation = QSize(mainForm->clientWidth(), mainForm->clientHeight());
    };

    mainForm->Show();
    mainForm->activate();

    EXPECT_NE(atActivation, QSize(600, 400));
    EXPECT_EQ(atActivation, mainWindow.size());
}

// The window manager un-maximizes the main window while the modal window is up.
TEST_F(TwoFormsTest, MaximizedMainWindowOffersNothingUnderItsModalWindowAndStaysMaximized) {
    auto* mainForm = createForm<MaximizedMainTestForm>();
    auto* wizard = createForm<BoxTestForm>();
    FormWindow mainWindow(application, *mainForm, nullptr);
    auto* wizardWindow = new FormWindow(application, *wizard, &mainWindow);
    const Qt::WindowFlags ownFlags = mainWindow.windowFlags();
    mainForm->Show();
    ASSERT_TRUE(mainWindow.isMaximized());

    Qt::WindowFlags flagsUnderWizard;
    bool maximizedAgain = false;
    QTimer::singleShot(0, wizardWindow, [&] {
        flagsUnderWizard = mainWindow.windowFlags();
        mainWindow.setWindowState(Qt::WindowNoState);
        maximizedAgain = QTest::qWaitFor([&] { return mainWindow.isMaximized(); }, 5000);
        wizardWindow->close();
    });
    wizard->ShowModal();

    EXPECT_TRUE(flagsUnderWizard.testFlag(Qt::CustomizeWindowHint));
    for (const Qt::WindowType offered :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
          Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flagsUnderWizard.testFlag(offered)) << std::hex << offered;
    EXPECT_TRUE(maximizedAgain);
    EXPECT_EQ(mainWindow.windowFlags(), ownFlags);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(TwoFormsTest, ProgramEndsWhenTheModalFormClosesTheMainFormBeforeTheMainLoopRuns) {
    auto* mainForm = createForm<MainTestForm>();
    auto* wizard = createForm<BoxTestForm>();
    mainForm->OnActivate = [&](Control&) { wizard->ShowModal(); };
    wizard->OnClose = [&](Control&, CloseAction&) { mainForm->Close(); };
    FormWindow mainWindow(application, *mainForm, nullptr);
    FormWindow wizardWindow(application, *wizard, nullptr);

    QTimer closeWizard;
    closeWizard.setSingleShot(true);
    QObject::connect(&closeWizard, &QTimer::timeout, &wizardWindow, [&] { wizardWindow.close(); });
    closeWizard.start(0);
    // Should Run not end by itself, this ends it and the test fails instead of hanging.
    bool hung = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        hung = true;
        application.Terminate();
    });
    watchdog.start(10000);

    application.Run();
    EXPECT_FALSE(hung);
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_FALSE(wizardWindow.isVisible());

    // Quitting leaves Qt refusing every later loop until its main loop has run once more.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace
} // namespace velmora::testing
