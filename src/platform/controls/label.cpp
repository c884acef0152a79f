#include "platform/controls/label.h"

namespace velmora {

void Label::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(ControlProperty::Caption);
}

} // namespace velmora
