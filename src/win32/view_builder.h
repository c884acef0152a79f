#pragma once

#include "platform/application/application.h"
#include "platform/controls/control.h"
#include "win32/control_view.h"
#include "win32/hint.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// True for a control that its window draws itself, so it gets no window of its own.
using DrawnByWindow = std::function<bool(const Control&)>;

// The views of one form's controls and their hints. They go in the reverse order of their
// making, so a page's controls go before the page.
class ControlViews {
public:
    ControlViews() = default;
    ControlViews(ControlViews&&) = default;
    ControlViews& operator=(ControlViews&&) = default;
    ~ControlViews();

    void add(std::unique_ptr<ControlView> view) { views_.push_back(std::move(view)); }
    void add(std::unique_ptr<Hint> hint) { hints_.push_back(std::move(hint)); }
    // Every view at the new scale, the pages before their controls.
    void rescale(const ScreenScale& scale);

private:
    std::vector<std::unique_ptr<Hint>> hints_;
    std::vector<std::unique_ptr<ControlView>> views_;
};

// Makes one view for every control below the form (panels hold their controls' windows), at the
// layout's geometry. Windows takes the focus from control to control in the order the windows
// were made, so the views are made in the layouts' tab orders: the controls of each parent in
// their tab order, a panel's own controls right after the panel, controls without a place in the
// tab order last. Throws std::logic_error for a control of a class that has no view.
[[nodiscard]] ControlViews buildControlViews(Application& application, Control& form, HWND window,
                                             const DrawnByWindow& drawnByWindow);

} // namespace velmora
