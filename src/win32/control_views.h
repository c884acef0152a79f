#pragma once

#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/controls/radio_button.h"
#include "platform/controls/scroll_bar.h"
#include "win32/bitmap_image.h"
#include "win32/control_view.h"

namespace velmora {

// A static text. The layouts size each label to its caption in the layout's font; where the
// system draws that font wider, the label grows rather than cutting its caption off.
class LabelView : public ControlView {
public:
    LabelView(Application& application, Label& label, HWND parent);

private:
    void showProperty(ControlProperty property) override;
    void place() override;
    Label& label_;
};

// A push button. A press by mouse or Space clicks it, and so does Enter while it has the focus.
// There is no default button: Enter elsewhere presses nothing, and neither does Esc. So the
// default button's frame goes with the focus: a button has it exactly while Enter presses it.
class ButtonView : public ControlView {
public:
    ButtonView(Application& application, Button& button, HWND parent);

    std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam) override;
    void pressEnter() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showProperty(ControlProperty property) override;
    Button& button_;
};

// The program's edits only show a text; the user can select and copy it but not change it.
class EditView : public ControlView {
public:
    EditView(Application& application, Edit& edit, HWND parent);

private:
    void showProperty(ControlProperty property) override;
    Edit& edit_;
};

// Read-only lines, wrapped at the window's width, selectable and copyable. Tab moves on to the
// next control; Enter and Esc do nothing here (a multi-line edit would otherwise close its
// parent window on Esc).
class MemoView : public ControlView {
public:
    MemoView(Application& application, Memo& memo, HWND parent);

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void showProperty(ControlProperty property) override;
    Memo& memo_;
};

// A raised one-pixel bevel; the panel's controls are its child windows, whose notifications it
// hands on to their views.
class PanelView : public ControlView {
public:
    PanelView(Application& application, velmora::Panel& panel, HWND parent);

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void showProperty(ControlProperty) override {}
    void paint(HWND window);
    velmora::Panel& panel_;
};

class CheckBoxView : public ControlView {
public:
    CheckBoxView(Application& application, CheckBox& checkBox, HWND parent);

    std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showProperty(ControlProperty property) override;
    CheckBox& checkBox_;
};

// The control keeps its group exclusive: the button is a plain radio button that checks nothing
// by itself, and shows what the control says after each click.
class RadioButtonView : public ControlView {
public:
    RadioButtonView(Application& application, RadioButton& radioButton, HWND parent);

    std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showProperty(ControlProperty property) override;
    RadioButton& radioButton_;
};

// Each arrow click, trough click, key (arrows, Page Up/Down, Home, End: the scroll bar turns them
// into the same notifications) and each step of a dragged thumb is one user action of the
// control; the window then shows the control's position, whatever the change handlers made of it.
class ScrollBarView : public ControlView {
public:
    ScrollBarView(Application& application, ScrollBar& scrollBar, HWND parent);

    std::optional<LRESULT> notification(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showProperty(ControlProperty property) override;
    void userScroll(int request);
    ScrollBar& scrollBar_;
};

// A picture shown on a window (the main window's slots are drawn by the window itself), on the
// colour of the window around it.
class ImageView : public ControlView {
public:
    ImageView(Application& application, Image& image, HWND parent);

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void showProperty(ControlProperty property) override;
    void paint(HWND window);
    Image& image_;
    ScreenBitmap picture_;
};

// Handles WM_NEXTDLGCTL, which a multi-line edit sends its parent for Tab: moves the focus in
// the top-level window's tab order.
void moveFocusInTabOrder(HWND anyChild, WPARAM wParam, LPARAM lParam);

} // namespace velmora
