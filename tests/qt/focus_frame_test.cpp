#include "qt/focus_frame.h"
#include "qt/qt_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// A window with a panel holding a scroll bar, a button and a number field, as the wizard's pages do.
class FocusFrameTest : public QtFixture {
protected:
    FocusFrameTest() {
        panel = new QWidget(&window);
        panel->setGeometry(8, 8, 300, 100);
        bar = new QScrollBar(Qt::Horizontal, panel);
        bar->setGeometry(10, 10, 137, 16);
        button = new QPushButton(QStringLiteral("Test"), panel);
        button->setGeometry(10, 40, 75, 25);
        field = new QLineEdit(panel);
        field->setGeometry(150, 40, 65, 22);
        for (QWidget* control :
             {static_cast<QWidget*>(bar), static_cast<QWidget*>(button), static_cast<QWidget*>(field)})
            control->setFocusPolicy(Qt::StrongFocus);
        frame = new FocusFrame(window);
        window.resize(320, 120);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void expectFramed(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(frame->framed(), control);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->parentWidget(), panel);
        EXPECT_EQ(frame->geometry(), control->geometry().adjusted(-2, -2, 2, 2));
    }

    QWidget window;
    QWidget* panel = nullptr;
    QScrollBar* bar = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    FocusFrame* frame = nullptr;
};

TEST_F(FocusFrameTest, FollowsTheFocusAroundScrollBarsButtonsAndFields) {
    expectFramed(bar);
    expectFramed(button);
    expectFramed(field);
    // The frame lets clicks through to what lies under it.
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
}

TEST_F(FocusFrameTest, FollowsAMovedControlAndHidesWithIt) {
    expectFramed(bar);
    bar->move(20, 12);
    EXPECT_EQ(frame->geometry(), bar->geometry().adjusted(-2, -2, 2, 2));
    panel->hide();
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
} // namespace velmora::testing
