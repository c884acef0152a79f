#include "qt/spin_edit_view.h"

#include "qt/view_style.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace velmora {
namespace {

constexpr int kArrowWidth = 15;

// Keys that only move the caret or the selection; the widget handles them itself.
bool movesCaret(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

// The field holds single-byte characters, so widget positions and control positions agree.
std::string controlText(const QString& text) { return text.toLatin1().toStdString(); }

} // namespace

SpinEditView::SpinEditView(Application& application, SpinEdit& spinEdit, QWidget* parent)
    : QLineEdit(parent), ControlView(application, spinEdit, *this), spinEdit_(spinEdit),
      upArrow_(new QToolButton(this)), downArrow_(new QToolButton(this)) {
    setFocusPolicyFromTabStop(*this, spinEdit);
    applyFontAndColours(*this, spinEdit, QPalette::Text, QPalette::Base);
    setTextMargins(0, 0, kArrowWidth, 0);
    // Every change of the text goes through the control: no drops, no input-method composing,
    // no middle-button paste.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);

    upArrow_->setArrowType(Qt::UpArrow);
    downArrow_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {upArrow_, downArrow_}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setCursor(Qt::ArrowCursor);
        connect(arrow, &QToolButton::pressed, this, [this, arrow] { startStepping(arrow == upArrow_); });
        connect(arrow, &QToolButton::released, &repeat_, &QTimer::stop);
    }
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // An error box may have taken the mouse release; a repeat never outlives the press.
        if (!upArrow_->isDown() && !downArrow_->isDown()) {
            repeat_.stop();
            return;
        }
        repeat_.setInterval(SpinEdit::kRepeatMs);
        step();
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] { reportSelection(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { reportSelection(); });
    showAll();
}

void SpinEditView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Text) {
        setText(QString::fromLatin1(spinEdit_.text()));
        showSelection();
    }
    if (property == ControlProperty::Selection) showSelection();
}

void SpinEditView::showSelection() {
    const int start = spinEdit_.selectionStart();
    const int length = spinEdit_.selectionLength();
    const bool shown = hasSelectedText() ? selectionStart() == start && selectionLength() == length
                                         : length == 0 && cursorPosition() == start;
    // Leaves a selection the user made backwards alone: the control keeps no direction.
    if (shown) return;
    if (length == 0)
        setCursorPosition(start);
    else
        setSelection(start, length);
}

void SpinEditView::reportSelection() {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? selectionLength() : 0;
    dispatch([this, start, length] { spinEdit_.userSelect(start, length); });
}

void SpinEditView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
        movesCaret(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: dispatch([this] { spinEdit_.userKey(Key::Up); }); return;
    case Qt::Key_Down: dispatch([this] { spinEdit_.userKey(Key::Down); }); return;
    case Qt::Key_Backspace: dispatch([this] { spinEdit_.userKey(Key::Backspace); }); return;
    case Qt::Key_Delete: dispatch([this] { spinEdit_.userKey(Key::Delete); }); return;
    default: break;
    }
    const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!command && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        type(event->text());
        return;
    }
    // Enter, Esc and every other editing command of the widget do nothing here.
    event->ignore();
}

void SpinEditView::type(const QString& characters) {
    for (const QChar character : characters) {
        if (character.unicode() > 0x7F) continue;
        const char typed = static_cast<char>(character.unicode());
        dispatch([this, typed] { spinEdit_.userType(typed); });
    }
}

void SpinEditView::paste() {
    const std::string pasted = controlText(QGuiApplication::clipboard()->text());
    dispatch([this, &pasted] { spinEdit_.userPaste(pasted); });
}

void SpinEditView::cut() {
    if (!hasSelectedText()) return;
    copy();
    dispatch([this] { spinEdit_.userDelete(); });
}

void SpinEditView::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu opening or the window losing the activation does not leave the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    dispatch([this] { spinEdit_.userLeave(); });
}

void SpinEditView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selected = hasSelectedText();
    menu.addAction(tr("Cu&t"), this, [this] { cut(); })->setEnabled(selected);
    menu.addAction(tr("&Copy"), this, [this] { copy(); })->setEnabled(selected);
    menu.addAction(tr("&Paste"), this, [this] { paste(); })
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(tr("&Delete"), this, [this] { dispatch([this] { spinEdit_.userDelete(); }); })
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, [this] { dispatch([this] { spinEdit_.userSelectAll(); }); })
        ->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
}

void SpinEditView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SpinEditView::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int frame = 2;
    const int arrowHeight = (height() - 2 * frame) / 2;
    upArrow_->setGeometry(width() - frame - kArrowWidth, frame, kArrowWidth, arrowHeight);
    downArrow_->setGeometry(width() - frame - kArrowWidth, frame + arrowHeight, kArrowWidth,
                            height() - 2 * frame - arrowHeight);
}

void SpinEditView::startStepping(bool up) {
    setFocus(Qt::MouseFocusReason);
    steppingUp_ = up;
    step();
    repeat_.start(SpinEdit::kFirstRepeatMs);
}

void SpinEditView::step() {
    if (steppingUp_)
        dispatch([this] { spinEdit_.userStepUp(); });
    else
        dispatch([this] { spinEdit_.userStepDown(); });
}

} // namespace velmora
