#include "platform/controls/edit.h"

namespace velmora {

void Edit::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    notify(ControlProperty::Text);
    if (OnChange) OnChange(*this);
}

} // namespace velmora
