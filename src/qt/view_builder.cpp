#include "qt/view_builder.h"

#include "qt/control_views.h"
#include "qt/hint.h"
#include "qt/spin_edit_view.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

using Widgets = std::map<const Control*, QWidget*>;

QWidget* makeView(Application& application, Control& control, QWidget& parent) {
    if (auto* label = dynamic_cast<Label*>(&control)) return new LabelView(application, *label, &parent);
    if (auto* button = dynamic_cast<Button*>(&control)) return new ButtonView(application, *button, &parent);
    if (auto* edit = dynamic_cast<Edit*>(&control)) return new EditView(application, *edit, &parent);
    if (auto* memo = dynamic_cast<Memo*>(&control)) return new MemoView(application, *memo, &parent);
    if (auto* panel = dynamic_cast<Panel*>(&control)) return new PanelView(application, *panel, &parent);
    if (auto* checkBox = dynamic_cast<CheckBox*>(&control))
        return new CheckBoxView(application, *checkBox, &parent);
    if (auto* radioButton = dynamic_cast<RadioButton*>(&control))
        return new RadioButtonView(application, *radioButton, &parent);
    if (auto* scrollBar = dynamic_cast<ScrollBar*>(&control))
        return new ScrollBarView(application, *scrollBar, &parent);
    if (auto* spinEdit = dynamic_cast<SpinEdit*>(&control))
        return new SpinEditView(application, *spinEdit, &parent);
    if (auto* image = dynamic_cast<Image*>(&control)) return new ImageView(application, *image, &parent);
    throw std::logic_error("no view for control '" + control.name() + "' of class " + control.className());
}

void buildChildren(Application& application, Control& parent, QWidget& parentWidget,
                   const DrawnByWindow& drawnByWindow, Widgets& made) {
    for (const auto& child : parent.children()) {
        if (drawnByWindow && drawnByWindow(*child)) continue;
        QWidget* view = makeView(application, *child, parentWidget);
        if (child->showHint() && !child->hint().empty())
            new Hint(*view, QString::fromStdString(child->hint()));
        made[child.get()] = view;
        buildChildren(application, *child, *view, drawnByWindow, made);
    }
}

void collectFocusChain(const Control& parent, const Widgets& made, std::vector<QWidget*>& chain) {
    std::vector<const Control*> ordered;
    for (const auto& child : parent.children()) ordered.push_back(child.get());
    // Controls without a place in the tab order come last, in the order the layout lists them.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Control* a, const Control* b) {
        const auto key = [](const Control* control) {
            return control->tabOrder() < 0 ? INT_MAX : control->tabOrder();
        };
        return key(a) < key(b);
    });
    for (const Control* control : ordered) {
        const auto found = made.find(control);
        if (found == made.end()) continue;
        if (found->second->focusPolicy() != Qt::NoFocus) chain.push_back(found->second);
        collectFocusChain(*control, made, chain);
    }
}

} // namespace

void buildControlViews(Application& application, Control& form, QWidget& window,
                       const DrawnByWindow& drawnByWindow) {
    Widgets made;
    buildChildren(application, form, window, drawnByWindow, made);
    std::vector<QWidget*> chain;
    collectFocusChain(form, made, chain);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace velmora
