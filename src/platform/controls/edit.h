#pragma once

#include "platform/controls/control.h"

namespace velmora {

// A single-line edit. Setting a different text fires OnChange at once, before the setter
// returns; setting the same text does nothing.
class Edit : public Control {
public:
    Edit() : Control("Edit") { setTabStop(true); }

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);

    [[nodiscard]] bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    NotifyEvent OnChange;

private:
    std::string text_;
    bool readOnly_ = false;
};

} // namespace velmora
