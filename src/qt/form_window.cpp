#include "qt/form_window.h"

#include "platform/controls/form.h"
#include "qt/focus_frame.h"
#include "qt/view_style.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QMoveEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace velmora {
namespace {

Qt::WindowFlags windowFlagsFor(const Form& form, bool owned) {
    // An owned window is a dialog: only that window type makes X11 window managers see it as
    // transient for its owner.
    const Qt::WindowFlags type = owned ? Qt::Dialog : Qt::Window;
    if (form.minimizeAndMaximizeButtons()) return type;
    // Without CustomizeWindowHint an X11 window manager is told to show every title-bar button.
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.borderStyle() == BorderStyle::Single) flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

// No title bar and no buttons: on X11 a title bar always offers moving and sizing, so only a
// window without one offers the window manager nothing at all.
Qt::WindowFlags flagsOfferingNothing(Qt::WindowFlags own) {
    return (own & Qt::WindowType_Mask) | Qt::CustomizeWindowHint;
}

// The local files among the dragged data, by their full paths; links and other data are not
// files the program can open.
std::vector<std::string> droppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

} // namespace

FormWindow::FormWindow(Application& application, Form& form, QWidget* owner,
                       const DrawnByWindow& drawnByWindow)
    : QWidget(owner, windowFlagsFor(form, owner != nullptr)), application_(application), form_(form),
      ownFlags_(windowFlags()) {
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
    new FocusFrame(*this);
    setAcceptDrops(form.acceptsDroppedFiles());
    form.setObserver(this);
}

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files = droppedFiles(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    application_.dispatch([this, &files] { form_.userDropFiles(std::move(files)); });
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
            if (FormWindow* owner = heldOwner()) owner->setHeldUnderModal(false);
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
    if (form_.modal())
        if (FormWindow* owner = heldOwner()) owner->setHeldUnderModal(true);
    if (!placed_ && form_.position() == FormPosition::MainFormCenter) placeOverMainWindow();
    placed_ = true;
    if (form_.windowState() == WindowState::Maximized)
        showMaximizedAndWait();
    else
        show();
}

void FormWindow::showMaximizedAndWait() {
    // What the program does next (the main window's activation shows the wizard, which may
    // draw on the canvas) needs the client area of the maximized window, as a window that is
    // shown maximized has it at once. A window manager maximizes asynchronously: wait for its
    // resize, for a bounded time, since without a window manager nothing maximizes at all.
    constexpr int kLongestWaitMs = 3000;
    const QSize before = size();
    showMaximized();
    QEventLoop loop;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    giveUp.start(kLongestWaitMs);
    resizedBySystem_ = [&loop] { loop.quit(); };
    if (size() == before && (windowState() & Qt::WindowMaximized) != 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    resizedBySystem_ = nullptr;
}

FormWindow* FormWindow::heldOwner() const {
    // Only the top-level window under the modal chain is held: a dialog under a dialog keeps
    // its title bar, and the window manager keeps it behind the one in front anyway.
    auto* owner = dynamic_cast<FormWindow*>(parentWidget());
    return owner != nullptr && owner->parentWidget() == nullptr ? owner : nullptr;
}

void FormWindow::setHeldUnderModal(bool held) {
    if (held == heldUnderModal_) return;
    heldUnderModal_ = held;
    const Qt::WindowFlags flags = held ? flagsOfferingNothing(ownFlags_) : ownFlags_;
    // Not setWindowFlags: that would hide the shown window and show it anew.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void FormWindow::moveToForm() {
    const bool normalState =
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    if (!normalState) return;
    const QPoint target(form_.left(), form_.top());
    if (pos() != target) move(target);
}

void FormWindow::placeOverMainWindow() {
    const Form* mainForm = application_.MainForm();
    if (mainForm == nullptr || mainForm == &form_) return;
    form_.place([this, mainForm](Form& form) {
        OuterRect mainWindow{mainForm->left(), mainForm->top(), mainForm->width(), mainForm->height()};
        // A maximized main window is not where its form's bounds say: take the real frame.
        if (const FormWindow* shown = of(*mainForm); shown != nullptr && shown->isVisible()) {
            const QRect frame = shown->frameGeometry();
            mainWindow = {frame.x(), frame.y(), frame.width(), frame.height()};
        }
        const PixelPoint place = centredOver(mainWindow, form.width(), form.height());
        form.setBounds(place.x, place.y, form.width(), form.height());
    });
}

void FormWindow::reportFrame() {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const Form::Frame frame{inner.left() - outer.left(), inner.top() - outer.top(),
                            outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    const QPoint placeBefore(form_.left(), form_.top());
    followingWindow_ = true;
    if (form_.borderStyle() == BorderStyle::Sizeable &&
        (form_.clientWidth() != width() || form_.clientHeight() != height()))
        form_.setClientSize(width(), height());
    // Without a window manager there is no frame (nor under one, while the window offers it
    // nothing); the form keeps the frame it knows.
    if (frame != Form::Frame{0, 0, 0, 0}) form_.setFrame(frame);
    followingWindow_ = false;
    // A placement that waited for the real frame has moved the form.
    if (QPoint(form_.left(), form_.top()) != placeBefore) moveToForm();
}

void FormWindow::runModalLoop(const bool& quitRequested) {
    while (!quitRequested && form_.modal() && form_.visible()) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec();
        modalLoop_ = nullptr;
    }
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !heldUnderModal_) return;
    if (form_.windowState() != WindowState::Maximized) return;
    // Minimized, the window went with the modal one in front of it and comes back with it.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != 0) return;
    QTimer::singleShot(0, this, [this] {
        if (heldUnderModal_ && (windowState() & Qt::WindowMaximized) == 0) showMaximized();
    });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides: its Close hides it (and so the window) unless its close handler fails.
    event->ignore();
    application_.dispatch([this] { form_.Close(); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    reportFrame();
    const bool normalState =
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    if (!event->spontaneous() || !isVisible() || !normalState) return;
    followingWindow_ = true;
    form_.setBounds(pos().x(), pos().y(), form_.width(), form_.height());
    followingWindow_ = false;
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportFrame();
    if (resizedBySystem_) resizedBySystem_();
}

} // namespace velmora
