#pragma once

#include "platform/controls/form.h"

#include <map>
#include <string>
#include <string_view>

namespace velmora {

// The handlers a form offers to its layout, by the names the layout uses ("Button7Click").
class HandlerTable {
public:
    void add(std::string name, NotifyEvent handler) { notify_[std::move(name)] = std::move(handler); }
    void addClose(std::string name, CloseEvent handler) { close_[std::move(name)] = std::move(handler); }

    // Throw std::logic_error naming the handler when the form has none of that name.
    [[nodiscard]] const NotifyEvent& notify(std::string_view name) const;
    [[nodiscard]] const CloseEvent& close(std::string_view name) const;

private:
    std::map<std::string, NotifyEvent, std::less<>> notify_;
    std::map<std::string, CloseEvent, std::less<>> close_;
};

// Builds the form's properties and its whole control tree from the layout resource of that
// name ("TFORM1", "TFORM2", "TFORM3"), binding each event to the form's handler of the name the
// layout gives. A layout that does not parse, names an unknown class or property, or an unknown
// handler, throws std::logic_error with the resource, line and reason: layouts are part of the
// program, so that is a programming error, not a user's.
void loadLayout(Form& form, std::string_view resourceName, const HandlerTable& handlers);

// The same for layout text held elsewhere (tests); nameForMessages stands in for the resource
// name in error messages.
void loadLayoutText(Form& form, std::string_view text, std::string_view nameForMessages,
                    const HandlerTable& handlers);

} // namespace velmora
