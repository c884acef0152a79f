#include "platform/controls/check_box.h"

namespace velmora {

void CheckBox::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(ControlProperty::Caption);
}

void CheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    notify(ControlProperty::Checked);
}

void CheckBox::userToggle() {
    if (showing() && enabled()) setChecked(!checked_);
}

} // namespace velmora
