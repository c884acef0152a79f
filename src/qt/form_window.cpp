#include "qt/form_window.h"

#include "qt/view_style.h"
#include "qt/window_geometry.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMoveEvent>

namespace velmora {
namespace {

Qt::WindowFlags windowFlagsFor(const Form& form) {
    if (form.minimizeAndMaximizeButtons()) return Qt::Window;
    // Without CustomizeWindowHint an X11 window manager is told to show every title-bar button.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.borderStyle() == BorderStyle::Single) flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

} // namespace

FormWindow::FormWindow(Application& application, Form& form, QWidget* owner, const DrawnByWindow& drawnByWindow)
    : QWidget(owner, windowFlagsFor(form)), application_(application), form_(form) {
    setObjectName(QString::fromStdString(form.name()));
    setWindowTitle(QString::fromStdString(form.caption()));
    if (form.borderStyle() == BorderStyle::Single)
        setFixedSize(form.clientWidth(), form.clientHeight());
    else
        resize(form.clientWidth(), form.clientHeight());
    move(form.left(), form.top());
    setEnabled(form.enabled());
    applyFontAndColours(*this, form, QPalette::WindowText, QPalette::Window);
    buildControlViews(application, form, *this, drawnByWindow);
    form.setObserver(this);
}

FormWindow::~FormWindow() {
    if (form_.observer() == this) form_.setObserver(nullptr);
}

FormWindow* FormWindow::of(const Form& form) { return dynamic_cast<FormWindow*>(form.observer()); }

void FormWindow::controlChanged(Control&, ControlProperty property) {
    switch (property) {
    case ControlProperty::Caption: setWindowTitle(QString::fromStdString(form_.caption())); break;
    case ControlProperty::Visible:
        if (form_.visible()) {
            showForm();
        } else {
            hide();
            if (modalLoop_ != nullptr) modalLoop_->quit();
        }
        break;
    case ControlProperty::Bounds:
        if (!followingWindow_) moveToForm();
        break;
    case ControlProperty::Enabled: setEnabled(form_.enabled()); break;
    case ControlProperty::Focus: activateWindow(); break;
    default: break;
    }
}

void FormWindow::showForm() {
    setWindowModality(form_.modal() ? Qt::ApplicationModal : Qt::NonModal);
    if (!placed_ && form_.position() == FormPosition::MainFormCenter) placeOverMainWindow();
    placed_ = true;
    if (form_.windowState() == WindowState::Maximized)
        showMaximized();
    else
        show();
}

void FormWindow::moveToForm() {
    const QPoint target(form_.left(), form_.top());
    if (pos() != target) move(target);
}

void FormWindow::placeOverMainWindow() {
    const Form* mainForm = application_.MainForm();
    if (mainForm == nullptr || mainForm == &form_) return;
    OuterRect mainWindow{mainForm->left(), mainForm->top(), mainForm->width(), mainForm->height()};
    // A maximized main window is not where its form's bounds say: take the real frame.
    if (const FormWindow* shown = of(*mainForm); shown != nullptr && shown->isVisible()) {
        const QRect frame = shown->frameGeometry();
        mainWindow = {frame.x(), frame.y(), frame.width(), frame.height()};
    }
    const PixelPoint place = centredOver(mainWindow, form_.width(), form_.height());
    form_.setBounds(place.x, place.y, form_.width(), form_.height());
}

void FormWindow::reportFrame() {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const Form::Frame frame{inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom()};
    // Without a window manager there is no frame; the form keeps its standard one.
    if (frame == Form::Frame{0, 0, 0, 0} || frame == form_.frame()) return;
    followingWindow_ = true;
    form_.setFrame(frame);
    followingWindow_ = false;
}

void FormWindow::runModalLoop(const bool& quitRequested) {
    while (!quitRequested && form_.modal() && form_.visible()) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec();
        modalLoop_ = nullptr;
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides: its Close hides it (and so the window) unless its close handler fails.
    event->ignore();
    application_.dispatch([this] { form_.Close(); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    reportFrame();
    const bool normalState = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    if (!event->spontaneous() || !isVisible() || !normalState) return;
    followingWindow_ = true;
    form_.setBounds(pos().x(), pos().y(), form_.width(), form_.height());
    followingWindow_ = false;
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportFrame();
}

} // namespace velmora
