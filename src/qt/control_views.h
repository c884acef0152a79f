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
#include "qt/control_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace velmora {

// The layouts size each label to its caption in the layout's font, which then fits as it is.
// Where that font is missing and the desktop's is wider, the caption is drawn condensed until
// it fits (down to kNarrowestStretch percent), and the label grows beyond its bounds rather
// than cutting the caption off.
class LabelView : public QLabel, public ControlView {
public:
    LabelView(Application& application, Label& label, QWidget* parent);

    static constexpr int kNarrowestStretch = 75;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showProperty(ControlProperty property) override;
    void place() override;
    Label& label_;
};

// A press by mouse, Space or Enter while the button has the focus clicks it. There is no
// default button: Enter elsewhere presses nothing, and neither does Esc.
class ButtonView : public QPushButton, public ControlView {
public:
    ButtonView(Application& application, Button& button, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showProperty(ControlProperty property) override;
    Button& button_;
};

// The program's edits only show a text; the user can select and copy it but not change it.
class EditView : public QLineEdit, public ControlView {
public:
    EditView(Application& application, Edit& edit, QWidget* parent);

private:
    void showProperty(ControlProperty property) override;
    Edit& edit_;
};

// Read-only lines, wrapped at the widget's width, selectable and copyable.
class MemoView : public QPlainTextEdit, public ControlView {
public:
    MemoView(Application& application, Memo& memo, QWidget* parent);

private:
    void showProperty(ControlProperty property) override;
    Memo& memo_;
};

// A raised one-pixel bevel; the panel's controls are its child widgets. (Inside a QFrame, a
// plain "Panel" names the frame shape, hence velmora::Panel.)
class PanelView : public QFrame, public ControlView {
public:
    PanelView(Application& application, velmora::Panel& panel, QWidget* parent);

private:
    void showProperty(ControlProperty) override {}
};

class CheckBoxView : public QCheckBox, public ControlView {
public:
    CheckBoxView(Application& application, CheckBox& checkBox, QWidget* parent);

private:
    void showProperty(ControlProperty property) override;
    CheckBox& checkBox_;
};

// The control keeps its group exclusive, so Qt's own exclusivity is off and the button shows
// what the control says after each click.
class RadioButtonView : public QRadioButton, public ControlView {
public:
    RadioButtonView(Application& application, RadioButton& radioButton, QWidget* parent);

private:
    void showProperty(ControlProperty property) override;
    RadioButton& radioButton_;
};

// Each arrow click, trough click, key (arrows, Page Up/Down, Home, End) and each step of a
// dragged thumb is one user action of the control; the widget then shows the control's
// position, whatever the change handlers made of it.
class ScrollBarView : public QScrollBar, public ControlView {
public:
    ScrollBarView(Application& application, ScrollBar& scrollBar, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showProperty(ControlProperty property) override;
    void userAction(int action);
    ScrollBar& scrollBar_;
};

// A picture shown on a window (the main window's slots are drawn by the window itself).
class ImageView : public QLabel, public ControlView {
public:
    ImageView(Application& application, Image& image, QWidget* parent);

private:
    void showProperty(ControlProperty property) override;
    Image& image_;
};

} // namespace velmora
