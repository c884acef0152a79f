#include "platform/controls/control.h"

namespace velmora {

Control& Control::addChild(std::unique_ptr<Control> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Control* Control::findDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child.get();
        if (Control* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

void Control::setBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(ControlProperty::Bounds);
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    notify(ControlProperty::Visible);
}

bool Control::showing() const {
    for (const Control* control = this; control != nullptr; control = control->parent_)
        if (!control->visible_) return false;
    return true;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    notify(ControlProperty::Enabled);
}

void Control::notify(ControlProperty property) {
    if (observer_ != nullptr) observer_->controlChanged(*this, property);
}

} // namespace velmora
