#pragma once

#include "platform/controls/control.h"

namespace velmora {

// One choice of a group: the radio buttons that share a parent. Checking one clears the others,
// so at most one of a group is checked.
class RadioButton : public Control {
public:
    RadioButton() : Control("RadioButton") { setTabStop(true); }

    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    [[nodiscard]] bool checked() const { return checked_; }
    // Checking clears the group's other buttons and then runs OnClick, whether the program or
    // the user checked it; clearing runs nothing.
    void setChecked(bool checked);
    // A click or Space by the user: checks the button when it is showing and enabled.
    void userClick();

    NotifyEvent OnClick;

private:
    void setOwnCheck(bool checked);

    std::string caption_;
    bool checked_ = false;
};

} // namespace velmora
