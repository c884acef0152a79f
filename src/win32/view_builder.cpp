#include "win32/view_builder.h"

#include "win32/control_views.h"
#include "win32/spin_edit_view.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace velmora {
namespace {

std::unique_ptr<ControlView> makeView(Application& application, Control& control, HWND parent) {
    if (auto* label = dynamic_cast<Label*>(&control))
        return std::make_unique<LabelView>(application, *label, parent);
    if (auto* button = dynamic_cast<Button*>(&control))
        return std::make_unique<ButtonView>(application, *button, parent);
    if (auto* edit = dynamic_cast<Edit*>(&control))
        return std::make_unique<EditView>(application, *edit, parent);
    if (auto* memo = dynamic_cast<Memo*>(&control))
        return std::make_unique<MemoView>(application, *memo, parent);
    if (auto* panel = dynamic_cast<Panel*>(&control))
        return std::make_unique<PanelView>(application, *panel, parent);
    if (auto* checkBox = dynamic_cast<CheckBox*>(&control))
        return std::make_unique<CheckBoxView>(application, *checkBox, parent);
    if (auto* radioButton = dynamic_cast<RadioButton*>(&control))
        return std::make_unique<RadioButtonView>(application, *radioButton, parent);
    if (auto* scrollBar = dynamic_cast<ScrollBar*>(&control))
        return std::make_unique<ScrollBarView>(application, *scrollBar, parent);
    if (auto* spinEdit = dynamic_cast<SpinEdit*>(&control))
        return std::make_unique<SpinEditView>(application, *spinEdit, parent);
    if (auto* image = dynamic_cast<Image*>(&control))
        return std::make_unique<ImageView>(application, *image, parent);
    throw std::logic_error("no view for control '" + control.name() + "' of class " + control.className());
}

std::vector<Control*> inTabOrder(const Control& parent) {
    std::vector<Control*> ordered;
    for (const auto& child : parent.children()) ordered.push_back(child.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const Control* a, const Control* b) {
        const auto key = [](const Control* control) {
            return control->tabOrder() < 0 ? INT_MAX : control->tabOrder();
        };
        return key(a) < key(b);
    });
    return ordered;
}

void buildChildren(Application& application, Control& parent, HWND parentWindow,
                   const DrawnByWindow& drawnByWindow, ControlViews& made) {
    for (Control* child : inTabOrder(parent)) {
        if (drawnByWindow && drawnByWindow(*child)) continue;
        std::unique_ptr<ControlView> view = makeView(application, *child, parentWindow);
        const HWND window = view->window();
        made.add(std::move(view));
        if (child->showHint() && !child->hint().empty())
            made.add(std::make_unique<Hint>(window, child->hint()));
        buildChildren(application, *child, window, drawnByWindow, made);
    }
}

} // namespace

ControlViews::~ControlViews() {
    hints_.clear();
    while (!views_.empty()) views_.pop_back();
}

void ControlViews::rescale(const ScreenScale& scale) {
    for (const auto& view : views_) view->rescale(scale);
}

ControlViews buildControlViews(Application& application, Control& form, HWND window,
                               const DrawnByWindow& drawnByWindow) {
    ControlViews made;
    buildChildren(application, form, window, drawnByWindow, made);
    return made;
}

} // namespace velmora
