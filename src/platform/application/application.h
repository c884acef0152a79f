#pragma once

#include "platform/application/desktop.h"
#include "platform/application/event_loop.h"
#include "platform/controls/form.h"
#include "platform/dialogs/dialog_host.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// The application object: creates the forms in order (the first is the main form), owns them
// until the end, runs the loops, and is the one dispatch point where an error that a handler
// let escape is reported (the default error report: an error box captioned with the title,
// the message with its full stop added by the rule).
class Application : public FormHost {
public:
    Application(std::string title, DialogHost& dialogs, Desktop& desktop, EventLoop& loop);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates a form of class T (constructed from this application), makes the first one the
    // main form, points the reference at it and runs its OnCreate. The reference is reset when
    // the application destroys its forms.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>(*this);
        reference = form.get();
        adopt(std::move(form), [&reference] { reference = nullptr; });
    }

    [[nodiscard]] const std::string& Title() const { return title_; }
    [[nodiscard]] Form* MainForm() const { return mainForm_; }
    [[nodiscard]] DialogHost& dialogs() const { return dialogs_; }
    [[nodiscard]] const Desktop& desktop() const { return desktop_; }

    // Shows the main form, which then becomes the focused window (its OnActivate runs) unless the
    // loop activates it later, and runs the main loop unless termination was asked for meanwhile.
    void Run();
    // Asks the loops to end.
    void Terminate();
    [[nodiscard]] bool Terminated() const { return terminated_; }

    // Every user action enters the program through here.
    template <class Action> void dispatch(Action&& action) {
        try {
            action();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }

    // FormHost
    void runModalLoop(Form& form) override;
    void formClosed(Form& form) override;
    void HandleException(const std::exception& error) override;

private:
    void adopt(std::unique_ptr<Form> form, std::function<void()> resetReference);

    std::string title_;
    DialogHost& dialogs_;
    Desktop& desktop_;
    EventLoop& loop_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<std::function<void()>> referenceResetters_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

} // namespace velmora
