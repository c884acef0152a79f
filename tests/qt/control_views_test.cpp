#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "qt/form_window.h"
#include "qt/qt_fixture.h"
#include "qt/qt_printers.h"
#include "support/case_names.h"
#include "support/headless_application.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

constexpr std::string_view kEveryKind = R"(
TTestForm Form9 {
    caption "Every kind"
    client 460 300
    border single
    minMaxButtons false
    Label Label1 {
        caption "A label"
        bounds 8 8 60 13
    }
    Button Button1 {
        caption "Press"
        bounds 8 30 75 25
        tabOrder 0
        onClick Button1Click
    }
    CheckBox CheckBox1 {
        caption "Tick"
        bounds 8 60 97 17
        tabOrder 1
    }
    ScrollBar ScrollBar1 {
        bounds 8 90 137 16
        tabOrder 2
        range 0 10
        position 5
        smallChange 1
        largeChange 1
        pageSize 0
        onChange ScrollBar1Change
    }
    SpinEdit SpinEdit1 {
        bounds 8 120 65 22
        tabOrder 3
        range 1 800
        value 91
        increment 1
        maxLength 3
        onChange SpinEdit1Change
    }
    Edit Edit1 {
        bounds 8 150 200 21
        tabOrder 4
        readOnly true
        text ""
    }
    Panel Panel1 {
        bounds 220 8 200 200
        tabOrder 5
        Memo Memo1 {
            bounds 8 8 150 80
            tabOrder 0
            readOnly true
            border false
            verticalScrollBar true
            lines [
                "first"
            ]
        }
        Image Image1 {
            bounds 8 100 30 20
        }
    }
}
)";

// The form with one control of every kind, shown in its window; the handlers record what they
// were called with.
class ControlViewsTest : public QtFixture {
protected:
    ControlViewsTest() {
        HandlerTable handlers;
        handlers.add("Button1Click", [this](Control&) { ++clicks; });
        handlers.add("ScrollBar1Change", [this](Control& sender) {
            positions.push_back(static_cast<ScrollBar&>(sender).position());
            if (onScroll) onScroll();
        });
        handlers.add("SpinEdit1Change",
                     [this](Control& sender) { texts.push_back(static_cast<SpinEdit&>(sender).text()); });
        form = std::make_unique<LayoutForm>(kEveryKind, handlers);
        window = std::make_unique<FormWindow>(application, *form, nullptr);
        form->Show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class W> W& widget(const char* name) {
        W* found = window->findChild<W*>(QString::fromLatin1(name));
        if (found == nullptr) throw std::logic_error(std::string("no widget ") + name);
        return *found;
    }
    template <class C> C& control(const char* name) { return form->descendant<C>(name); }

    int clicks = 0;
    std::vector<int> positions;
    std::function<void()> onScroll;
    std::vector<std::string> texts;
    std::unique_ptr<LayoutForm> form;
    std::unique_ptr<FormWindow> window;
};

QRect scrollBarPart(QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

void sendMouse(QWidget& widget, QEvent::Type type, QPoint where, Qt::MouseButtons held) {
    QMouseEvent event(type, where, widget.mapToGlobal(where),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST_F(ControlViewsTest, ButtonClickedByMouseSpaceOrEnterRunsItsHandlerOnce) {
    auto& button = widget<QPushButton>("Button1");
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlViewsTest, ButtonShowsItsControlsCaptionAndEnabledState) {
    auto& button = widget<QPushButton>("Button1");
    control<Button>("Button1").setCaption("Cancel");
    control<Button>("Button1").setEnabled(false);
    EXPECT_EQ(button.text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlViewsTest, EnterOnAControlThatIsNoButtonPressesNothing) {
    auto& spinEdit = widget<QLineEdit>("SpinEdit1");
    spinEdit.setFocus();
    QTest::keyClick(&spinEdit, Qt::Key_Return);
    QTest::keyClick(&spinEdit, Qt::Key_Escape);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(control<SpinEdit>("SpinEdit1").text(), "91");
}

TEST_F(ControlViewsTest, CheckBoxClickTogglesTheControlAndFollowsIt) {
    auto& box = widget<QCheckBox>("CheckBox1");
    QStyleOptionButton option;
    option.initFrom(&box);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier,
                      box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center());
    EXPECT_TRUE(control<CheckBox>("CheckBox1").checked());
    control<CheckBox>("CheckBox1").setChecked(false);
    EXPECT_FALSE(box.isChecked());
}

struct ScrollGesture {
    const char* name;
    std::function<void(QScrollBar&)> perform;
    int expectedPosition; // from 5 in 0..10
};

class ScrollBarGestureTest : public ControlViewsTest, public ::testing::WithParamInterface<ScrollGesture> {};

TEST_P(ScrollBarGestureTest, MovesTheControlByOneUserAction) {
    auto& bar = widget<QScrollBar>("ScrollBar1");
    GetParam().perform(bar);
    EXPECT_EQ(control<ScrollBar>("ScrollBar1").position(), GetParam().expectedPosition);
    EXPECT_EQ(positions, std::vector<int>{GetParam().expectedPosition});
    EXPECT_EQ(bar.value(), GetParam().expectedPosition);
}

void clickPart(QScrollBar& bar, QStyle::SubControl part) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, part).center());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ScrollBarGestureTest,
    ::testing::Values(
        ScrollGesture{"RightArrow", [](QScrollBar& bar) { clickPart(bar, QStyle::SC_ScrollBarAddLine); }, 6},
        ScrollGesture{"LeftArrow", [](QScrollBar& bar) { clickPart(bar, QStyle::SC_ScrollBarSubLine); }, 4},
        ScrollGesture{"TroughRightOfThumb",
                      [](QScrollBar& bar) { clickPart(bar, QStyle::SC_ScrollBarAddPage); }, 6},
        ScrollGesture{"TroughLeftOfThumb",
                      [](QScrollBar& bar) { clickPart(bar, QStyle::SC_ScrollBarSubPage); }, 4},
        ScrollGesture{"RightKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_Right); }, 6},
        // Up steps left and Down right, as on Windows (Qt alone would do the opposite).
        ScrollGesture{"UpKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_Up); }, 4},
        ScrollGesture{"DownKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_Down); }, 6},
        ScrollGesture{"PageUpKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_PageUp); }, 4},
        ScrollGesture{"HomeKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_Home); }, 0},
        ScrollGesture{"EndKey", [](QScrollBar& bar) { QTest::keyClick(&bar, Qt::Key_End); }, 10}),
    [](const ::testing::TestParamInfo<ScrollGesture>& info) { return std::string(info.param.name); });

TEST_F(ControlViewsTest, DraggedThumbChangesTheControlAtEveryStep) {
    auto& bar = widget<QScrollBar>("ScrollBar1");
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    const QPoint start = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int x = start.x() + 2; x <= groove.right() + 20; x += 2)
        sendMouse(bar, QEvent::MouseMove, QPoint(x, start.y()), Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(groove.right() + 20, start.y()), Qt::NoButton);
    EXPECT_EQ(positions, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(bar.value(), 10);
}

TEST_F(ControlViewsTest, ScrollBarShowsWhereTheChangeHandlerLeftTheControl) {
    // As the wizard's X position does: the bottom of the range is pulled back up to 1.
    onScroll = [this] {
        if (control<ScrollBar>("ScrollBar1").position() == 0) control<ScrollBar>("ScrollBar1").setPosition(1);
    };
    auto& bar = widget<QScrollBar>("ScrollBar1");
    QTest::keyClick(&bar, Qt::Key_Home);
    EXPECT_EQ(control<ScrollBar>("ScrollBar1").position(), 1);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(bar.sliderPosition(), 1);
}

TEST_F(ControlViewsTest, ScrollBarFollowsItsControl) {
    control<ScrollBar>("ScrollBar1").setPosition(8);
    EXPECT_EQ(widget<QScrollBar>("ScrollBar1").value(), 8);
}

TEST_F(ControlViewsTest, TypingGoesThroughTheSpinEditWhichRefusesLetters) {
    auto& field = widget<QLineEdit>("SpinEdit1");
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, "5x00");
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "50", "500"}));
    EXPECT_EQ(field.text(), QStringLiteral("500"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(control<SpinEdit>("SpinEdit1").text(), "50");
    EXPECT_EQ(field.text(), QStringLiteral("50"));
}

TEST_F(ControlViewsTest, SpinEditStepsByUpKeyAndByItsArrows) {
    auto& field = widget<QLineEdit>("SpinEdit1");
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Up);
    for (QToolButton* arrow : field.findChildren<QToolButton*>())
        if (arrow->arrowType() == Qt::UpArrow) QTest::mouseClick(arrow, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(texts, (std::vector<std::string>{"92", "93", "92"}));
    EXPECT_EQ(field.text(), QStringLiteral("92"));
}

TEST_F(ControlViewsTest, PasteKeepsItsTextUntilLeavingTheFieldClampsIt) {
    auto& field = widget<QLineEdit>("SpinEdit1");
    field.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control<SpinEdit>("SpinEdit1").text(), "999");
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(control<SpinEdit>("SpinEdit1").text(), "800");
    EXPECT_EQ(field.text(), QStringLiteral("800"));
}

TEST_F(ControlViewsTest, SpinEditShowsItsControlsTextAndSelection) {
    auto& spinEdit = control<SpinEdit>("SpinEdit1");
    spinEdit.setValue(4321);
    spinEdit.userSelect(1, 2);
    auto& field = widget<QLineEdit>("SpinEdit1");
    EXPECT_EQ(field.text(), QStringLiteral("800"));
    EXPECT_EQ(field.selectedText(), QStringLiteral("00"));
}

TEST_F(ControlViewsTest, OtherWidgetsShowTheirControlsChanges) {
    control<Label>("Label1").setCaption("30 %");
    control<Edit>("Edit1").setText("/pictures/sunset.bmp");
    control<Memo>("Memo1").setLines({"one", "two"});
    control<Image>("Image1").picture().assignBitmap(solidBitmap(30, 20, {0, 255, 0}));
    control<Panel>("Panel1").setVisible(false);

    EXPECT_EQ(widget<QLabel>("Label1").text(), QStringLiteral("30 %"));
    EXPECT_EQ(widget<QLineEdit>("Edit1").text(), QStringLiteral("/pictures/sunset.bmp"));
    EXPECT_EQ(widget<QPlainTextEdit>("Memo1").toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(widget<QLabel>("Image1").pixmap().toImage().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_FALSE(widget<QWidget>("Panel1").isVisible());
    EXPECT_FALSE(widget<QWidget>("Memo1").isVisible());
}

TEST_F(ControlViewsTest, ReadOnlyWidgetsTakeNoTyping) {
    auto& memo = widget<QPlainTextEdit>("Memo1");
    memo.setFocus();
    QTest::keyClicks(&memo, "typed");
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(control<Memo>("Memo1").lines(), std::vector<std::string>{"first"});
}

TEST(FocusChainTest, FollowsTheTabOrderWithinEachParentAndVisitsPanelsWhereTheyStand) {
    // Listed out of order on purpose: the layout's tab order, not the listing, counts.
    constexpr std::string_view layout = R"(
TTestForm Form9 {
    client 300 200
    Button Last {
        bounds 8 8 75 25
        tabOrder 2
    }
    Panel Page {
        bounds 100 8 150 150
        tabOrder 1
        Button PageSecond {
            bounds 8 40 75 25
            tabOrder 1
        }
        Button PageFirst {
            bounds 8 8 75 25
            tabOrder 0
        }
    }
    Button First {
        bounds 8 40 75 25
        tabOrder 0
    }
}
)";
    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    HeadlessEventLoop loop;
    Application application("Velmora", dialogs, desktop, loop);
    LayoutForm form(layout);
    FormWindow window(application, form, nullptr);

    QStringList order;
    QWidget* first = window.findChild<QWidget*>(QStringLiteral("First"));
    QWidget* current = first;
    do {
        if (current->focusPolicy() != Qt::NoFocus) order.append(current->objectName());
        current = current->nextInFocusChain();
    } while (current != first);
    EXPECT_EQ(order, (QStringList{"First", "PageFirst", "PageSecond", "Last"}));
}

} // namespace
} // namespace velmora::testing
