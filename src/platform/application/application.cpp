#include "platform/application/application.h"

#include "platform/error_text.h"

namespace velmora {

Application::Application(std::string title, DialogHost& dialogs, Desktop& desktop, EventLoop& loop)
    : title_(std::move(title)), dialogs_(dialogs), desktop_(desktop), loop_(loop) {}

Application::~Application() {
    // Later forms may refer to earlier ones while they go; destroy in reverse order of creation.
    while (!forms_.empty()) {
        forms_.back().reset();
        forms_.pop_back();
    }
    for (const auto& reset : referenceResetters_) reset();
}

void Application::adopt(std::unique_ptr<Form> form, std::function<void()> resetReference) {
    Form& created = *form;
    created.setHost(this);
    if (mainForm_ == nullptr) mainForm_ = &created;
    forms_.push_back(std::move(form));
    referenceResetters_.push_back(std::move(resetReference));
    if (created.OnCreate) created.OnCreate(created);
}

void Application::Run() {
    if (mainForm_ == nullptr) return;
    dispatch([this] {
        mainForm_->Show();
        if (!loop_.activatesMainFormLater()) mainForm_->activate();
    });
    if (!terminated_) loop_.runMain();
}

void Application::Terminate() {
    terminated_ = true;
    loop_.quit();
}

void Application::HandleException(const std::exception& error) {
    dialogs_.showError(title_, withFullStop(error.what()));
}

void Application::runModalLoop(Form& form) { loop_.runModal(form); }

void Application::formClosed(Form& form) {
    if (&form == mainForm_) Terminate();
}

} // namespace velmora
