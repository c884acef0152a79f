#include "platform/controls/button.h"

namespace velmora {

void Button::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(ControlProperty::Caption);
}

void Button::Click() {
    if (OnClick) OnClick(*this);
}

void Button::userClick() {
    if (showing() && enabled()) Click();
}

} // namespace velmora
