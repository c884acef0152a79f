#pragma once

#include "platform/controls/spin_edit.h"
#include "win32/control_view.h"

namespace velmora {

// A number field: an edit with an up-down control at its right edge, together at the layout's
// bounds. The control decides the text: typed characters, pastes (Ctrl+V, Shift+Insert, the
// context menu), cuts, Backspace, Delete, the Up and Down keys, the arrows and leaving the field
// all go to its user actions, and the edit only shows the text and selection the control then
// holds. Moving the caret and selecting are the edit's own and are reported to the control. A
// held arrow repeats at the up-down control's own pace.
class SpinEditView : public ControlView {
public:
    SpinEditView(Application& application, SpinEdit& spinEdit, HWND parent);

    std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<LRESULT> keyDown(WPARAM key);
    std::optional<LRESULT> character(WPARAM character);
    void showProperty(ControlProperty property) override;
    void place() override;
    void showSelection();
    void reportSelection();
    void paste();
    void cut();
    void showContextMenu(LPARAM where);

    SpinEdit& spinEdit_;
    WindowHandle arrows_;
};

} // namespace velmora
