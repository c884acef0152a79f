#pragma once

#include "platform/controls/spin_edit.h"
#include "qt/control_view.h"

#include <QLineEdit>
#include <QTimer>

class QToolButton;

namespace velmora {

// A number field with up and down arrows. The control decides the text: typed characters,
// pastes (Ctrl+V, Shift+Insert, the context menu), Backspace, Delete, the Up and Down keys, the
// arrows and leaving the field all go to its user actions, and the widget only shows the text
// and selection the control then holds. Moving the caret and selecting are the widget's own
// and are reported to the control. A held arrow steps at once, again after 400 ms and then
// every 100 ms.
class SpinEditView : public QLineEdit, public ControlView {
public:
    SpinEditView(Application& application, SpinEdit& spinEdit, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showProperty(ControlProperty property) override;
    void showSelection();
    void reportSelection();
    void type(const QString& characters);
    void paste();
    void cut();
    void startStepping(bool up);
    void step();

    SpinEdit& spinEdit_;
    QToolButton* upArrow_;
    QToolButton* downArrow_;
    QTimer repeat_;
    bool steppingUp_ = true;
};

} // namespace velmora
