#pragma once

#include "platform/controls/control.h"
#include "platform/dialogs/dialog_host.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class Form;

enum class CloseAction { None, Hide, Free, Minimize };
enum class BorderStyle { Sizeable, Single };
enum class WindowState { Normal, Maximized };
// Where the window appears when first shown: at the layout's position, or centred over the
// application's main window.
enum class FormPosition { Designed, MainFormCenter };

// A window's outer rectangle: frame and title bar included.
struct OuterRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The first place of a window of the given outer size centred over another window's outer
// rectangle (or a screen's); halves truncate toward zero, and a negative coordinate becomes 0
// so the title bar stays reachable.
constexpr PixelPoint centredOver(const OuterRect& under, int width, int height) {
    const int left = (under.width - width) / 2 + under.left;
    const int top = (under.height - height) / 2 + under.top;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

using CloseEvent = std::function<void(Control& sender, CloseAction& action)>;

// What a form needs from whoever runs the windows: the Qt front end, or a headless host.
class FormHost {
public:
    virtual ~FormHost() = default;
    // Runs a nested loop until the form is no longer modal. A headless host returns at once and
    // leaves the form open and modal, for the caller to drive.
    virtual void runModalLoop(Form& form) = 0;
    // A form finished closing (it is hidden now).
    virtual void formClosed(Form& form) = 0;
    // Reports an error that a handler let escape (the default error report) and goes on.
    virtual void HandleException(const std::exception& error) = 0;
};

// A top-level window. Its bounds are its outer size (frame and title bar included); the client
// size is what the layout gives until the view reports the real one (a maximized window's).
// Until the view knows the real frame, a standard frame of 3 pixels on the sides and bottom and
// 22 on top (title bar) stands in.
class Form : public Control {
public:
    struct Frame {
        int left = 3;
        int top = 22;
        int right = 3;
        int bottom = 3;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    explicit Form(std::string className) : Control(std::move(className)) { Control::setVisible(false); }

    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    [[nodiscard]] int clientWidth() const { return clientWidth_; }
    [[nodiscard]] int clientHeight() const { return clientHeight_; }
    // The outer size follows, and so do the controls that fill the client area.
    void setClientSize(int width, int height);
    [[nodiscard]] const Frame& frame() const { return frame_; }
    // The view tells the real frame once the window manager has framed the window; the outer
    // size follows, and a pending placement runs again.
    void setFrame(const Frame& frame);

    // Places the form by a rule reckoned from its outer size: at once, and once more when the
    // view first tells the real frame, so the rule holds for the window the user sees rather
    // than for the standard frame.
    using Placement = std::function<void(Form& form)>;
    void place(Placement placement);

    [[nodiscard]] BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
    [[nodiscard]] bool minimizeAndMaximizeButtons() const { return minMaxButtons_; }
    void setMinimizeAndMaximizeButtons(bool shown) { minMaxButtons_ = shown; }
    [[nodiscard]] WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state) { windowState_ = state; }
    [[nodiscard]] FormPosition position() const { return position_; }
    void setPosition(FormPosition position) { position_ = position; }
    [[nodiscard]] bool doubleBuffered() const { return doubleBuffered_; }
    void setDoubleBuffered(bool buffered) { doubleBuffered_ = buffered; }

    [[nodiscard]] FormHost* host() const { return host_; }
    void setHost(FormHost* host) { host_ = host; }

    // Showing runs OnShow first, before the window is drawn; an error there is reported
    // through the host and the form is shown all the same.
    void setVisible(bool visible) override;
    void Show() { setVisible(true); }

    // Shows the form modally: OnShow, then the host's nested loop. Returns the modal result.
    ModalResult ShowModal();
    [[nodiscard]] bool modal() const { return modal_; }
    [[nodiscard]] ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult result) { modalResult_ = result; }

    // Closes the form: a modal form's result becomes Cancel; OnClose runs with the action Hide;
    // then the form hides and the host hears of it. An error in OnClose calls the closing off
    // (the modal result goes back to None) and propagates to the caller's dispatch point.
    void Close();

    // The form became the application's focused window.
    void activate();

    // Files the user dropped on the window, by their full paths: OnDropFiles runs with them in
    // droppedFiles(). A form without that handler takes no drops, and its view offers none.
    void userDropFiles(std::vector<std::string> files);
    [[nodiscard]] bool acceptsDroppedFiles() const { return static_cast<bool>(OnDropFiles); }
    [[nodiscard]] const std::vector<std::string>& droppedFiles() const { return droppedFiles_; }

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnActivate;
    CloseEvent OnClose;
    NotifyEvent OnDropFiles;

private:
    std::string caption_;
    std::vector<std::string> droppedFiles_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    Frame frame_;
    Placement placementAwaitingFrame_;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    bool minMaxButtons_ = true;
    WindowState windowState_ = WindowState::Normal;
    FormPosition position_ = FormPosition::Designed;
    bool doubleBuffered_ = false;
    FormHost* host_ = nullptr;
    bool modal_ = false;
    ModalResult modalResult_ = ModalResult::None;
};

} // namespace velmora
