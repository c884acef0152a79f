#include "qt/picture_preview.h"
#include "qt/qt_dialog_host.h"
#include "qt/qt_printers.h"
#include "support/bmp_file_builder.h"
#include "support/case_names.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

// Runs the user's part once the box or dialog is up.
template <class Dialog> void whenShown(std::function<void(Dialog&)> user) {
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
    });
}

// The buttons' captions from left to right.
QStringList buttonTexts(const QMessageBox& box) {
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton* button : buttons) texts.append(button->text());
    return texts;
}

QAbstractButton* buttonCaptioned(const QMessageBox& box, const char* caption) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == QLatin1String(caption)) return button;
    throw std::logic_error(std::string("no button ") + caption);
}

struct Answer {
    const char* name;
    QuestionButtons buttons;
    std::function<void(QMessageBox&)> give;
    ModalResult result;
};

class QuestionBoxTest : public ::testing::TestWithParam<Answer> {};

TEST_P(QuestionBoxTest, AnswersWithTheButtonTheUserChose) {
    QtDialogHost host;
    QString caption;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        buttons = buttonTexts(box);
        icon = box.icon();
        defaultButton = box.defaultButton()->text();
        GetParam().give(box);
    });
    EXPECT_EQ(host.askQuestion("Confirm", "Picture size > 800x600 ! Do you want to stretch it?",
                               GetParam().buttons),
              GetParam().result);
    EXPECT_EQ(caption, QStringLiteral("Confirm"));
    EXPECT_EQ(icon, QMessageBox::Question);
    const QStringList expectedButtons = GetParam().buttons == QuestionButtons::YesNoCancel
                                            ? QStringList{"&Yes", "&No", "Cancel"}
                                            : QStringList{"&Yes", "&No"};
    EXPECT_EQ(buttons, expectedButtons);
    EXPECT_EQ(defaultButton, QStringLiteral("&Yes"));
}

void pressEnter(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }
void clickNo(QMessageBox& box) { QTest::mouseClick(buttonCaptioned(box, "&No"), Qt::LeftButton); }
void pressEsc(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }
void closeTheBox(QMessageBox& box) { box.close(); }

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionBoxTest,
    ::testing::Values(Answer{"Enter", QuestionButtons::YesNoCancel, pressEnter, ModalResult::Yes},
                      Answer{"ClickOnNo", QuestionButtons::YesNoCancel, clickNo, ModalResult::No},
                      Answer{"Esc", QuestionButtons::YesNoCancel, pressEsc, ModalResult::Cancel},
                      Answer{"CloseBox", QuestionButtons::YesNoCancel, closeTheBox, ModalResult::Cancel},
                      Answer{"YesNoEnter", QuestionButtons::YesNo, pressEnter, ModalResult::Yes},
                      Answer{"YesNoClickOnNo", QuestionButtons::YesNo, clickNo, ModalResult::No},
                      Answer{"YesNoEsc", QuestionButtons::YesNo, pressEsc, ModalResult::No},
                      Answer{"YesNoCloseBox", QuestionButtons::YesNo, closeTheBox, ModalResult::No}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

struct Box {
    const char* name;
    void (QtDialogHost::*show)(const std::string&, const std::string&);
    QMessageBox::Icon icon;
};

class MessageBoxTest : public ::testing::TestWithParam<Box> {};

TEST_P(MessageBoxTest, ShowsTheTextPlainUnderTheCaptionWithOneOkButton) {
    QtDialogHost host;
    QString caption;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::Information;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        buttons = buttonTexts(box);
        icon = box.icon();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    (host.*GetParam().show)("Velmora", "SplashScreen saved at /tmp/<b>splash</b>.bmp");
    EXPECT_EQ(caption, QStringLiteral("Velmora"));
    EXPECT_EQ(text, QStringLiteral("SplashScreen saved at /tmp/<b>splash</b>.bmp"));
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_EQ(icon, GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest,
                         ::testing::Values(Box{"Message", &QtDialogHost::showMessage, QMessageBox::NoIcon},
                                           Box{"Error", &QtDialogHost::showError, QMessageBox::Critical}),
                         [](const ::testing::TestParamInfo<Box>& info) {
                             return std::string(info.param.name);
                         });

// Boxes come up over the window in front, modal to the whole program, with their outer frame
// centred on the screen.
TEST(BoxPlacementTest, BoxBelongsToTheModalWindowInFrontAndIsCentredOnTheScreen) {
    QWidget wizard(nullptr, Qt::Dialog);
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.resize(466, 216);
    wizard.show();
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool centred = false;
    QRect outer;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        owner = box.parentWidget();
        modality = box.windowModality();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        centred = QTest::qWaitFor(
            [&] {
                outer = box.frameGeometry();
                return outer.x() == (screen.width() - outer.width()) / 2 &&
                       outer.y() == (screen.height() - outer.height()) / 2;
            },
            5000);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QtDialogHost().showError("Velmora", "Stream read error.");
    EXPECT_EQ(owner, &wizard);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_TRUE(centred) << "outer frame at " << outer.x() << ", " << outer.y() << ", " << outer.width()
                         << " x " << outer.height();
}

// "Cannot create file" with a 250-character path: the text wraps inside the box, and all of it
// is there, extension and full stop included.
TEST(BoxPlacementTest, LongPathWrapsInsideTheBoxAndIsShownWhole) {
    const QString path =
        QStringLiteral("/home/user/") + QString(228, QLatin1Char('a')) + QStringLiteral("/splash.bmp");
    ASSERT_EQ(path.size(), 250);
    const QString message = QStringLiteral("Cannot create file ") + path + QLatin1Char('.');
    QString shownText;
    int labelRight = 0;
    int textWidth = 0;
    int textHeight = 0;
    int lineHeight = 0;
    int boxWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shownText = label->text();
        labelRight = label->geometry().right();
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        textWidth = needed.width();
        textHeight = needed.height();
        lineHeight = QFontMetrics(label->font()).lineSpacing();
        boxWidth = box.width();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QtDialogHost().showError("Velmora", message.toStdString());
    EXPECT_EQ(QString(shownText).remove(QChar(0x200B)), message);
    EXPECT_LT(labelRight, boxWidth);
    EXPECT_LE(textWidth, boxWidth);
    EXPECT_GE(textHeight, 3 * lineHeight);
}

// A folder with a 40 x 30 picture and a file that is no picture.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        writeBmpFile(picture(), solidBitmap(40, 30, {0, 128, 255}));
        writeFileBytes(folder.file("notes.bmp"), "not a bitmap");
    }

    [[nodiscard]] std::string picture() const { return folder.file("sunset.bmp"); }

    static PicturePreview& previewOf(QFileDialog& dialog) {
        auto* preview =
            dynamic_cast<PicturePreview*>(dialog.findChild<QWidget*>(QStringLiteral("picturePreview")));
        if (preview == nullptr) throw std::logic_error("the dialog has no preview pane");
        return *preview;
    }

    static void type(QFileDialog& dialog, const QString& name) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TemporaryFolder folder;
    QtDialogHost host;
};

TEST_F(FileDialogTest, OpenDialogStartsAtTheStoredFileAndPreviewsItWithOurReader) {
    QString title;
    QString filter;
    QString directory;
    QString preselected;
    QString size;
    bool larger = false;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filter = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        directory = dialog.directory().absolutePath();
        preselected = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        size = previewOf(dialog).sizeText();
        larger = previewOf(dialog).largerButton().isEnabled();
        type(dialog, preselected);
    });
    const auto chosen = host.openPicture({"Load Picture:", "Bitmaps (*.bmp)|*.bmp", picture(), "", ""});
    EXPECT_EQ(chosen, picture());
    EXPECT_EQ(title, QStringLiteral("Load Picture:"));
    EXPECT_EQ(filter, QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_EQ(directory, QString::fromStdString(folder.path().string()));
    EXPECT_EQ(preselected, QStringLiteral("sunset.bmp"));
    EXPECT_EQ(size, QStringLiteral("40 x 30"));
    EXPECT_TRUE(larger);
}

TEST_F(FileDialogTest, PreviewShowsNoneForAFileOurReaderRefuses) {
    PicturePreview preview(nullptr);
    preview.showFile(QString::fromStdString(folder.file("notes.bmp")));
    EXPECT_TRUE(preview.picture().isNull());
    EXPECT_TRUE(preview.sizeText().isEmpty());
    EXPECT_EQ(preview.thumbnailText(), QStringLiteral("(None)"));
    EXPECT_FALSE(preview.largerButton().isEnabled());
}

TEST_F(FileDialogTest, PreviewRefusesAHugeDeclaredPictureFromItsHeader) {
    // 62 bytes that declare 16384 x 16384 pixels at 24 bits: valid, but 768 MiB to show.
    const std::string huge = folder.file("huge.bmp");
    writeFileBytes(huge, asString(makeBmp({.width = 16384, .height = 16384, .pixels = Bytes(8, 0x7F)})));
    PicturePreview preview(nullptr);
    preview.showFile(QString::fromStdString(huge));
    EXPECT_TRUE(preview.picture().isNull());
    EXPECT_EQ(preview.thumbnailText(), QStringLiteral("(Too large to preview)"));
    EXPECT_FALSE(preview.largerButton().isEnabled());
}

TEST_F(FileDialogTest, OpenDialogOffersBitmapsFirstThenAllPictures) {
    const std::string filter = "Bitmaps (*.bmp)|*.bmp|All pictures "
                               "(*.bmp;*.png;*.jpg;*.jpeg;*.webp)|*.bmp;*.png;*.jpg;*.jpeg;*.webp";
    QStringList shown;
    QStringList patternsAtStart;
    QStringList patternsOfAllPictures;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto* kinds = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < kinds->count(); ++i) shown.append(kinds->itemText(i));
        auto* files = dialog.findChild<QFileSystemModel*>();
        patternsAtStart = files->nameFilters();
        kinds->setCurrentIndex(1);
        kinds->activated(1);
        patternsOfAllPictures = files->nameFilters();
        dialog.reject();
    });
    static_cast<void>(host.openPicture({"Load Picture:", filter, picture(), "", ""}));
    EXPECT_EQ(shown, (QStringList{"Bitmaps (*.bmp)", "All pictures (*.bmp;*.png;*.jpg;*.jpeg;*.webp)"}));
    EXPECT_EQ(patternsAtStart, QStringList{"*.bmp"});
    EXPECT_EQ(patternsOfAllPictures, (QStringList{"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.webp"}));
}

TEST_F(FileDialogTest, PreviewShowsPngAndJpegPictures) {
    PicturePreview preview(nullptr);
    for (const auto& [name, size] :
         {std::pair{"rgb8_interlaced.png", "11 x 9"}, std::pair{"grey.jpg", "35 x 21"}}) {
        preview.showFile(QString::fromStdString(fixturePicture(name)));
        EXPECT_EQ(preview.sizeText(), QString::fromLatin1(size)) << name;
        EXPECT_TRUE(preview.largerButton().isEnabled()) << name;
    }
}

TEST_F(FileDialogTest, OpenDialogTakesATypedNameOfAFileThatDoesNotExist) {
    whenShown<QFileDialog>([&](QFileDialog& dialog) { type(dialog, QStringLiteral("missing.bmp")); });
    const auto chosen =
        host.openPicture({"Load Picture:", "Bitmaps (*.bmp)|*.bmp", folder.path().string(), "", ""});
    EXPECT_EQ(chosen, folder.file("missing.bmp"));
}

TEST_F(FileDialogTest, OpenDialogRememberingNoFileStartsInTheStartFolder) {
    std::filesystem::create_directories(folder.file("Pictures"));
    QString shownFolder;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        dialog.reject();
    });
    static_cast<void>(
        host.openPicture({"Load Picture:", "Bitmaps (*.bmp)|*.bmp", "", "", folder.file("Pictures")}));
    EXPECT_EQ(shownFolder, QString::fromStdString(folder.file("Pictures")));

    // A remembered file's folder comes first.
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        dialog.reject();
    });
    static_cast<void>(
        host.openPicture({"Load Picture:", "Bitmaps (*.bmp)|*.bmp", picture(), "", folder.file("Pictures")}));
    EXPECT_EQ(shownFolder, QFileInfo(QString::fromStdString(picture())).absolutePath());
}

TEST_F(FileDialogTest, SaveDialogReplacesAnExistingFileWithoutAsking) {
    whenShown<QFileDialog>([&](QFileDialog& dialog) { type(dialog, QString::fromStdString(picture())); });
    const auto chosen = host.savePicture({"Save SplashScreen:", "Bitmaps (*.bmp)|*.bmp", "", "", ""});
    EXPECT_EQ(chosen, picture());
}

TEST_F(FileDialogTest, CancelledDialogChoosesNothing) {
    whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(host.openPicture({"Load Picture:", "Bitmaps (*.bmp)|*.bmp", "", "", ""}));
}

} // namespace
} // namespace velmora::testing
