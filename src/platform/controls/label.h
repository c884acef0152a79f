#pragma once

#include "platform/controls/control.h"

namespace velmora {

class Label : public Control {
public:
    Label() : Control("Label") {}

    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

private:
    std::string caption_;
};

} // namespace velmora
