#include "platform/controls/radio_button.h"

namespace velmora {

void RadioButton::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(ControlProperty::Caption);
}

void RadioButton::setOwnCheck(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    notify(ControlProperty::Checked);
}

void RadioButton::setChecked(bool checked) {
    if (checked == checked_) return;
    if (checked && parent() != nullptr)
        for (const auto& sibling : parent()->children())
            if (auto* other = dynamic_cast<RadioButton*>(sibling.get()); other != nullptr && other != this)
                other->setOwnCheck(false);
    setOwnCheck(checked);
    if (checked && OnClick) OnClick(*this);
}

void RadioButton::userClick() {
    if (showing() && enabled()) setChecked(true);
}

} // namespace velmora
