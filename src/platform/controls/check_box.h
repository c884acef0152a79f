#pragma once

#include "platform/controls/control.h"

namespace velmora {

class CheckBox : public Control {
public:
    CheckBox() : Control("CheckBox") { setTabStop(true); }

    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    [[nodiscard]] bool checked() const { return checked_; }
    void setChecked(bool checked);
    // A click or Space by the user: toggles when the box is showing and enabled.
    void userToggle();

private:
    std::string caption_;
    bool checked_ = false;
};

} // namespace velmora
