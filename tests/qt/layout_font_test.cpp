#include "about/about.h"
#include "app/main_form.h"
#include "qt/form_window.h"
#include "qt/layout_font.h"
#include "qt/qt_fixture.h"
#include "qt/qt_printers.h"
#include "qt/view_style.h"
#include "wizard/stepform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

namespace velmora::testing {
namespace {

// The program's wizard window in the layouts' own font, which the suite's start loads where
// fonts-wine has put it.
class LayoutFontTest : public QtFixture {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
            GTEST_SKIP() << "the layouts' font is not installed (" << kLayoutFontFile << ")";
        application.CreateForm(Form1);
        application.CreateForm(Form2);
        wizard = std::make_unique<FormWindow>(application, *Form2, nullptr);
    }

    void TearDown() override { wizard.reset(); }

    std::unique_ptr<FormWindow> wizard;
};

TEST_F(LayoutFontTest, EveryCaptionFitsItsLabelWithoutCondensing) {
    const QList<QLabel*> labels = wizard->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) continue;
        const Label& control = Form2->descendant<Label>(label->objectName().toStdString());
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_TRUE(label->font().stretch() == QFont::AnyStretch ||
                    label->font().stretch() == QFont::Unstretched);
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), control.width());
        EXPECT_EQ(label->width(), control.width());
    }
}

// The font has no bold form: bold captions are drawn emboldened, one pixel wider a character,
// and still fit the widths the layout gives them.
TEST_F(LayoutFontTest, BoldCaptionsAreEmboldened) {
    for (const char* name : {"Label1", "Label9", "Label6", "Label7"}) {
        const auto* label = wizard->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(emboldenedByDrawing(label->font()));
        QFont regular = label->font();
        regular.setBold(false);
        regular.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        EXPECT_EQ(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  QFontMetrics(regular).horizontalAdvance(label->text()) + label->text().size());
    }
}

// The layouts break the memos' text into lines that fit the memo in their font: none of them
// wraps into ragged fragments (a word alone on a line). Each line is laid out as the memo lays
// it out: in its font and wrap mode, at the width it leaves the text.
void expectEveryLineFits(const QPlainTextEdit& memo) {
    const qreal width = memo.viewport()->width() - 2 * memo.document()->documentMargin();
    ASSERT_GT(width, 200);
    QTextOption option;
    option.setWrapMode(memo.wordWrapMode());
    int lines = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next(), ++lines) {
        QTextLayout layout(block.text(), memo.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        EXPECT_LE(layout.lineCount(), 1) << block.text().toStdString();
    }
    EXPECT_GT(lines, 1);
}

TEST_F(LayoutFontTest, MemoLinesFitWithoutWrapping) {
    Form2->loadpic->setVisible(false);
    Form2->savepanel->setVisible(true);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    application.CreateForm(Form3);
    FormWindow informationBox(application, *Form3, nullptr);
    informationBox.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&informationBox));
    for (const QWidget* window :
         {static_cast<QWidget*>(wizard.get()), static_cast<QWidget*>(&informationBox)}) {
        const auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        ASSERT_NE(memo, nullptr);
        SCOPED_TRACE(window->windowTitle().toStdString());
        expectEveryLineFits(*memo);
    }
}

} // namespace
} // namespace velmora::testing
