#include "platform/controls/form.h"

namespace velmora {

void Form::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    notify(ControlProperty::Caption);
}

void Form::setClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    setBounds(left(), top(), width + frame_.left + frame_.right, height + frame_.top + frame_.bottom);
    for (const auto& child : children())
        if (child->align() == Align::Client) child->setBounds(0, 0, width, height);
}

void Form::setFrame(const Frame& frame) {
    if (frame == frame_ && !placementAwaitingFrame_) return;
    frame_ = frame;
    setClientSize(clientWidth_, clientHeight_);
    if (placementAwaitingFrame_) {
        const Placement placement = std::move(placementAwaitingFrame_);
        placementAwaitingFrame_ = nullptr;
        placement(*this);
    }
}

void Form::place(Placement placement) {
    placement(*this);
    placementAwaitingFrame_ = std::move(placement);
}

void Form::setVisible(bool visible) {
    if (visible && !this->visible() && OnShow) {
        try {
            OnShow(*this);
        } catch (const std::exception& error) {
            // A failed show step is reported before the window comes up, and it comes up anyway.
            if (host_ == nullptr) throw;
            host_->HandleException(error);
        }
    }
    Control::setVisible(visible);
}

ModalResult Form::ShowModal() {
    modalResult_ = ModalResult::None;
    modal_ = true;
    try {
        setVisible(true);
    } catch (...) {
        modal_ = false;
        throw;
    }
    if (host_ != nullptr) host_->runModalLoop(*this);
    return modalResult_;
}

void Form::Close() {
    if (modal_) modalResult_ = ModalResult::Cancel;
    CloseAction action = CloseAction::Hide;
    if (OnClose) {
        try {
            OnClose(*this, action);
        } catch (...) {
            modalResult_ = ModalResult::None;
            throw;
        }
    }
    if (action == CloseAction::None) {
        modalResult_ = ModalResult::None;
        return;
    }
    // Free and Minimize close the window like Hide: no form is destroyed before the program
    // ends, and none can be minimized on its own.
    setVisible(false);
    modal_ = false;
    if (host_ != nullptr) host_->formClosed(*this);
}

void Form::activate() {
    if (OnActivate) OnActivate(*this);
}

void Form::userDropFiles(std::vector<std::string> files) {
    if (!OnDropFiles || files.empty()) return;
    droppedFiles_ = std::move(files);
    OnDropFiles(*this);
}

} // namespace velmora
