#pragma once

#include "platform/application/application.h"
#include "platform/controls/form.h"
#include "qt/view_builder.h"

#include <QWidget>

#include <functional>

class QEventLoop;

namespace velmora {

// A form's top-level window (a plain QWidget: a QDialog's own Enter and Esc handling would
// compete with the form's). The window follows the form: caption, visibility, position and
// enabled state; its client size is the layout's, fixed for a single border. Every way of
// closing it (close box, Alt+F4, the window menu) calls the form's Close, which hides the
// form when it goes through. The form's bounds are the outer rectangle: the window's frame is
// moved to the form's left and top, a move by the user goes back into the form, and the real
// frame (and a sizeable window's real client size) is reported to the form once the window
// manager has framed the window; a placement waiting for it then moves the window again.
//
// Files dropped on a form that takes drops go to the form by their full paths; the form decides
// what they mean.
//
// A window with an owner is a dialog transient for it, so window managers keep it in front of
// its owner, minimize and restore the two together and give it the focus when the owner is
// clicked. While a modal window is up, the top-level window under it offers the window manager
// nothing (no moving, sizing, closing, minimizing or maximizing), and a maximized one that the
// window manager brings out of that state anyway returns to it.
class FormWindow : public QWidget, public ControlObserver {
public:
    // owner: the window this one belongs to and stays in front of; nullptr for the main window.
    FormWindow(Application& application, Form& form, QWidget* owner, const DrawnByWindow& drawnByWindow = {});
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow() override;

    [[nodiscard]] Form& form() const { return form_; }

    // The window of the form, if one was built for it.
    [[nodiscard]] static FormWindow* of(const Form& form);

    void controlChanged(Control& control, ControlProperty property) override;

    // The nested loop of a modal form: runs while the form is shown modally, and ends at once
    // when the program quits.
    void runModalLoop(const bool& quitRequested);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showForm();
    void showMaximizedAndWait();
    void moveToForm();
    void placeOverMainWindow();
    void reportFrame();
    void setHeldUnderModal(bool held);
    [[nodiscard]] FormWindow* heldOwner() const;

    Application& application_;
    Form& form_;
    Qt::WindowFlags ownFlags_;
    QEventLoop* modalLoop_ = nullptr;
    std::function<void()> resizedBySystem_;
    bool placed_ = false;
    bool heldUnderModal_ = false;
    // Set while the form takes over what the window system did, so the change is not sent back.
    bool followingWindow_ = false;
};

} // namespace velmora
