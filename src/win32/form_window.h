#pragma once

#include "platform/application/application.h"
#include "platform/controls/form.h"
#include "win32/view_builder.h"
#include "win32/win32_handles.h"
#include "win32/window_procedure.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace velmora {

// A form's top-level window. The form and its controls keep layout pixels; the window shows them
// scaled by its screen's DPI / 96 (ScreenScale), and takes a new scale and the rectangle the
// system suggests when it moves to a screen of another DPI. The window follows the form:
// caption, visibility, position and enabled state; its client size is the layout's, fixed for a
// single border, and a sizeable window's real client area goes back into the form. Every way of
// closing it (close box, Alt+F4, the window menu) calls the form's Close, which hides the form
// when it goes through. The form's bounds are the outer rectangle: the window is moved to the
// form's left and top, a move by the user goes back into the form, and the real frame is
// reported to the form as soon as the window exists. Tab, Shift+Tab and Enter work as in a
// dialog box; the focus is kept while the window is inactive and given back when it returns.
class FormWindow : public ControlObserver, protected WindowProcedure {
public:
    // owner: the window this one belongs to and stays in front of; nullptr for the main window.
    FormWindow(Application& application, Form& form, HWND owner, const DrawnByWindow& drawnByWindow = {});
    ~FormWindow() override;

    [[nodiscard]] Form& form() const { return form_; }
    [[nodiscard]] HWND window() const { return window_.get(); }
    // The scale of the screen the window is on.
    [[nodiscard]] const ScreenScale& scale() const { return scale_; }
    // The window's outer rectangle in layout pixels.
    [[nodiscard]] OuterRect outerRectInLayout() const;

    // The window of the form, if one was built for it.
    [[nodiscard]] static FormWindow* of(const Form& form);

    void controlChanged(Control& control, ControlProperty property) override;

    // The nested loop of a modal form: disables the program's other windows, takes messages while
    // the form is shown modally and the program has not quit, and enables the windows again
    // (before the form's window is hidden, so the focus goes back to the window below it).
    void runModalLoop(const bool& quitRequested);

    // Takes one message from the queue and delivers it, as a dialog box does for a form's window;
    // false when the program is to quit (the quit message is left for the outer loops).
    static bool deliverNextMessage();

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the window for the form, in the state its layout asks for.
    virtual void showWindow();

private:
    void moveToForm();
    void placeOverMainWindow();
    void reportFrame();
    void reportClientSize();
    void rescale(const ScreenScale& scale, const RECT& suggested);
    void followUserMove();
    void giveBackFocus();
    void enableDisabledWindows();
    void fillBackground(HDC dc);
    // The files of a drop on the window go to the form by their full paths.
    void takeDroppedFiles(HDROP drop);

    Application& application_;
    Form& form_;
    WindowHandle window_;
    ScreenScale scale_;
    ControlViews views_; // after window_: the views go first
    std::vector<HWND> disabledWhileModal_;
    HWND lastFocus_ = nullptr;
    bool placed_ = false;
    // Set while the window does what the form asked, so the change is not sent back.
    bool followingForm_ = false;
};

} // namespace velmora
