#pragma once

#include "platform/controls/control.h"

namespace velmora {

class Button : public Control {
public:
    Button() : Control("Button") { setTabStop(true); }

    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // Runs the click handler, as a mouse click does; the program also calls it directly.
    void Click();
    // A press by the user (mouse, Space or Enter on the focused button): clicks only when the
    // button is showing and enabled.
    void userClick();

    NotifyEvent OnClick;

private:
    std::string caption_;
};

} // namespace velmora
