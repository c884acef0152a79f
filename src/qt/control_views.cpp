#include "qt/control_views.h"

#include "qt/bitmap_image.h"
#include "qt/view_style.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {
namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

std::optional<Key> scrollKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    default: return std::nullopt;
    }
}

} // namespace

LabelView::LabelView(Application& application, Label& label, QWidget* parent)
    : QLabel(parent), ControlView(application, label, *this), label_(label) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    applyFontAndColours(*this, label, QPalette::WindowText);
    showAll();
}

void LabelView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Caption) return;
    setText(qtText(label_.caption()));
    place();
}

void LabelView::place() {
    const ScreenScale scale = screenScale(*this);
    QFont font = qtFont(label_.font(), scale);
    // Rounded up: on a scaled screen an outline face's advances are fractions of a pixel.
    const auto textWidth = [this](const QFont& candidate) {
        return static_cast<int>(std::ceil(QFontMetricsF(candidate).horizontalAdvance(text())));
    };
    if (!hasLayoutFont(label_.font(), scale))
        for (int stretch = 99; textWidth(font) > label_.width() && stretch >= kNarrowestStretch; --stretch)
            font.setStretch(stretch);
    setFont(font);
    setGeometry(label_.left(), label_.top(), std::max(label_.width(), textWidth(font)),
                std::max(label_.height(), QFontMetrics(font).height()));
}

void LabelView::paintEvent(QPaintEvent* event) {
    if (!emboldenedByDrawing(font())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawCaption(painter, *this, contentsRect(), static_cast<int>(alignment()), text(), foregroundRole());
}

ButtonView::ButtonView(Application& application, Button& button, QWidget* parent)
    : QPushButton(parent), ControlView(application, button, *this), button_(button) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicyFromTabStop(*this, button);
    setFont(qtFont(button.font(), screenScale(*this)));
    connect(this, &QPushButton::clicked, this, [this] { dispatch([this] { button_.userClick(); }); });
    showAll();
}

void ButtonView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonView::paintEvent(QPaintEvent* event) {
    if (!emboldenedByDrawing(font())) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style draws the button without its caption, and the caption is drawn over it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    drawCaption(painter, *this, area, Qt::AlignCenter | Qt::TextShowMnemonic, text(), QPalette::ButtonText);
}

void ButtonView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(qtText(button_.caption()));
}

EditView::EditView(Application& application, Edit& edit, QWidget* parent)
    : QLineEdit(parent), ControlView(application, edit, *this), edit_(edit) {
    setReadOnly(true);
    setFocusPolicyFromTabStop(*this, edit);
    applyFontAndColours(*this, edit, QPalette::Text, QPalette::Base);
    showAll();
}

void EditView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Text) return;
    setText(qtText(edit_.text()));
    // A long path shows its beginning, as the edit shows any new text.
    setCursorPosition(0);
}

MemoView::MemoView(Application& application, Memo& memo, QWidget* parent)
    : QPlainTextEdit(parent), ControlView(application, memo, *this), memo_(memo) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(memo.bordered() ? QFrame::StyledPanel : QFrame::NoFrame);
    setVerticalScrollBarPolicy(memo.verticalScrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(memo.wordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setFocusPolicyFromTabStop(*this, memo);
    applyFontAndColours(*this, memo, QPalette::Text, QPalette::Base);
    showAll();
}

void MemoView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Lines) return;
    QStringList lines;
    for (const std::string& line : memo_.lines()) lines.append(qtText(line));
    setPlainText(lines.join(QLatin1Char('\n')));
}

PanelView::PanelView(Application& application, velmora::Panel& panel, QWidget* parent)
    : QFrame(parent), ControlView(application, panel, *this) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    applyFontAndColours(*this, panel, QPalette::WindowText, QPalette::Window);
    showAll();
}

CheckBoxView::CheckBoxView(Application& application, CheckBox& checkBox, QWidget* parent)
    : QCheckBox(parent), ControlView(application, checkBox, *this), checkBox_(checkBox) {
    setFocusPolicyFromTabStop(*this, checkBox);
    applyFontAndColours(*this, checkBox, QPalette::WindowText);
    connect(this, &QCheckBox::clicked, this, [this] {
        dispatch([this] { checkBox_.userToggle(); });
        // The box ticked itself before the signal; the control has the last word.
        const QSignalBlocker blocker(this);
        setChecked(checkBox_.checked());
    });
    showAll();
}

void CheckBoxView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(qtText(checkBox_.caption()));
    if (property == ControlProperty::Checked) setChecked(checkBox_.checked());
}

RadioButtonView::RadioButtonView(Application& application, RadioButton& radioButton, QWidget* parent)
    : QRadioButton(parent), ControlView(application, radioButton, *this), radioButton_(radioButton) {
    setAutoExclusive(false);
    setFocusPolicyFromTabStop(*this, radioButton);
    applyFontAndColours(*this, radioButton, QPalette::WindowText);
    connect(this, &QRadioButton::clicked, this, [this] {
        dispatch([this] { radioButton_.userClick(); });
        const QSignalBlocker blocker(this);
        setChecked(radioButton_.checked());
    });
    showAll();
}

void RadioButtonView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(qtText(radioButton_.caption()));
    if (property == ControlProperty::Checked) setChecked(radioButton_.checked());
}

ScrollBarView::ScrollBarView(Application& application, ScrollBar& scrollBar, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), ControlView(application, scrollBar, *this), scrollBar_(scrollBar) {
    setSingleStep(scrollBar.smallChange());
    setPageStep(scrollBar.largeChange());
    setFocusPolicyFromTabStop(*this, scrollBar);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { userAction(action); });
    showAll();
}

void ScrollBarView::userAction(int action) {
    switch (action) {
    case SliderSingleStepAdd: dispatch([this] { scrollBar_.userLineRight(); }); break;
    case SliderSingleStepSub: dispatch([this] { scrollBar_.userLineLeft(); }); break;
    case SliderPageStepAdd: dispatch([this] { scrollBar_.userPageRight(); }); break;
    case SliderPageStepSub: dispatch([this] { scrollBar_.userPageLeft(); }); break;
    case SliderToMinimum: dispatch([this] { scrollBar_.userHome(); }); break;
    case SliderToMaximum: dispatch([this] { scrollBar_.userEnd(); }); break;
    case SliderMove: {
        const int dragged = sliderPosition();
        dispatch([this, dragged] { scrollBar_.userDragThumb(dragged); });
        break;
    }
    default: break;
    }
    // Qt has already moved the slider by its own rule; the control decides where it stays.
    setSliderPosition(scrollBar_.position());
}

void ScrollBarView::keyPressEvent(QKeyEvent* event) {
    const std::optional<Key> key = scrollKey(event->key());
    if (!key) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // Qt would step a horizontal bar right on Up; the control steps left on Up, as Windows does.
    dispatch([this, key] { scrollBar_.userKey(*key); });
    event->accept();
}

void ScrollBarView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Position) return;
    setRange(scrollBar_.min(), scrollBar_.max());
    setValue(scrollBar_.position());
}

ImageView::ImageView(Application& application, Image& image, QWidget* parent)
    : QLabel(parent), ControlView(application, image, *this), image_(image) {
    setAlignment(image.center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(image.stretch());
    showAll();
}

void ImageView::showProperty(ControlProperty property) {
    // A repaint asked for at once may follow pixels written through scan lines, which send no
    // notification: both take the picture anew.
    if (property != ControlProperty::Picture && property != ControlProperty::RepaintNow) return;
    const Bitmap* bitmap = image_.picture().bitmapIfAny();
    setPixmap(bitmap != nullptr && !bitmap->empty() ? QPixmap::fromImage(toQImage(*bitmap)) : QPixmap());
    if (property == ControlProperty::RepaintNow) repaint();
}

} // namespace velmora
