#pragma once

#include "platform/application/application.h"
#include "platform/controls/control.h"
#include "platform/controls/screen_scale.h"
#include "win32/win32_handles.h"
#include "win32/window_procedure.h"

#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// Keeps one child window in step with one control. The view is the control's observer and
// copies each changed property onto the window; the window's notifications, which stand for
// user gestures, go the other way as one call of the control's user action, through the
// application's dispatch point. A change the program makes never comes back as a gesture:
// views act only on the notifications that a user's input sends (a click, a scroll), never on
// those that setting a window's text or state sends. The view owns its window; the parent
// window hands the window's notifications to the view (forwardToChildView).
class ControlView : public ControlObserver, protected WindowProcedure {
public:
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;
    ~ControlView() override;

    void controlChanged(Control& control, ControlProperty property) final;

    [[nodiscard]] HWND window() const { return window_.get(); }

    // The view whose window this is (a spin edit's arrows count as its window too), or nullptr.
    [[nodiscard]] static ControlView* of(HWND window);

    // A notification (WM_COMMAND, WM_HSCROLL, WM_NOTIFY) or colour request (WM_CTLCOLOR...)
    // that the parent window got from this view's window. Nothing: the parent's default.
    virtual std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam);

    // Enter pressed while this view's window has the keyboard focus.
    virtual void pressEnter() {}

    // The window moved to a screen of another scale: the font and the place follow.
    void rescale(const ScreenScale& scale);

protected:
    ControlView(Application& application, Control& control, HWND window);

    // Copies every property onto the window; each kind of view calls it last in its constructor.
    void showAll();
    // Copies one property of the view's own kind (caption, text, position...). Bounds,
    // visibility, the enabled state and focus are done here for every kind.
    virtual void showProperty(ControlProperty property) = 0;
    // Puts the window at the control's bounds.
    virtual void place();
    // The control's bounds on the screen, by the one rule for scaled layouts.
    [[nodiscard]] RECT screenRect() const;
    [[nodiscard]] const ScreenScale& scale() const { return scale_; }

    template <class Action> void dispatch(Action&& action) {
        application_.dispatch(std::forward<Action>(action));
    }

    // Makes another window (a spin edit's arrows) part of this view: it is shown, hidden,
    // enabled and disabled with the view's own window, and its notifications reach the view.
    void adopt(HWND window);
    // The answer to a colour request: the control's font colour on the control's own colour.
    LRESULT colours(HDC dc);
    [[nodiscard]] HFONT font() const { return font_.get(); }

private:
    Application& application_;
    Control& control_;
    WindowHandle window_;
    std::vector<HWND> companions_;
    ScreenScale scale_;
    GdiObject<HFONT> font_;
    GdiObject<HBRUSH> background_;
};

// A child window for a control: at the control's bounds on parent's screen, with its font, tab
// stop where the control takes the focus by Tab, and the notifications going to parent.
[[nodiscard]] HWND createChildWindow(const wchar_t* className, DWORD style, DWORD extendedStyle, HWND parent,
                                     const Control& control);

// Hands a notification or colour request that a parent window got to the view of the child
// window that sent it; nothing when no view sent it.
[[nodiscard]] std::optional<LRESULT> forwardToChildView(UINT message, WPARAM wParam, LPARAM lParam);

// Moves the keyboard focus on to the next control of the window, when the focus is in window or
// below it (which is about to be hidden or disabled).
void moveFocusAwayFrom(HWND window);

} // namespace velmora
