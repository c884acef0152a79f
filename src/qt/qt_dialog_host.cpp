#include "qt/qt_dialog_host.h"

#include "qt/picture_preview.h"
#include "qt/screen_centred.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {
namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

// A box wraps its text at blanks only, so a long path would run off its edge. A zero-width
// space between the characters of every word too long for a line lets the box break it
// anywhere, and shows nothing.
QString wrappableText(const QString& text) {
    constexpr qsizetype kLongestUnbrokenWord = 40;
    constexpr QChar kZeroWidthSpace(0x200B);
    QString wrappable;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        const QStringView word = QStringView(text).sliced(wordStart, i - wordStart);
        if (word.size() > kLongestUnbrokenWord) {
            for (qsizetype c = 0; c < word.size(); ++c) {
                if (c > 0 && !word[c].isLowSurrogate()) wrappable += kZeroWidthSpace;
                wrappable += word[c];
            }
        } else {
            wrappable += word;
        }
        if (i < text.size()) wrappable += text[i];
        wordStart = i + 1;
    }
    return wrappable;
}

QString qtPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// "Bitmaps (*.bmp)|*.bmp" holds description and pattern pairs. Qt reads a filter's patterns
// from its last parentheses, and the dialog hides that part, showing the description as given.
QStringList nameFilters(const std::string& filter) {
    const QStringList parts = qtText(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") +
                       QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    return filters;
}

struct DialogStart {
    QString folder;
    QString file; // preselected; a full path takes the dialog to its own folder
};

DialogStart dialogStart(const FileDialogRequest& request) {
    DialogStart start{request.startFolder.empty() ? QDir::currentPath() : qtPath(request.startFolder), {}};
    const QString initial = qtPath(request.initialDir);
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        if (info.isDir()) {
            start.folder = info.absoluteFilePath();
        } else {
            // The stored name is the last file chosen, not a folder.
            if (info.absoluteDir().exists()) start.folder = info.absolutePath();
            start.file = info.fileName();
        }
    }
    if (!request.fileName.empty()) start.file = qtPath(request.fileName);
    return start;
}

std::optional<std::string> runPictureDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    ScreenCentred<QFileDialog> dialog(boxOwner(), nullptr, qtText(request.title));
    // Set first: Qt builds the dialog's own widgets when the desktop's dialog is refused.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // A typed name need not exist (reading it then reports the error), and saving replaces an
    // existing file without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters(request.filter));

    auto* preview = new PicturePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount());
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);

    const DialogStart start = dialogStart(request);
    dialog.setDirectory(start.folder);
    if (!start.file.isEmpty()) {
        dialog.selectFile(start.file);
        preview->showFile(QDir(dialog.directory()).absoluteFilePath(start.file));
    }

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}

void showBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text) {
    ScreenCentred<QMessageBox> box(boxOwner(), icon, qtText(caption), wrappableText(qtText(text)),
                                   QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

std::optional<std::string> QtDialogHost::openPicture(const FileDialogRequest& request) {
    return runPictureDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogHost::savePicture(const FileDialogRequest& request) {
    return runPictureDialog(request, QFileDialog::AcceptSave);
}

ModalResult QtDialogHost::askQuestion(const std::string& caption, const std::string& text,
                                      QuestionButtons buttons) {
    ScreenCentred<QMessageBox> box(boxOwner(), QMessageBox::Question, qtText(caption),
                                   wrappableText(qtText(text)), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    QPushButton* cancel = buttons == QuestionButtons::YesNoCancel
                              ? box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole)
                              : nullptr;
    box.setDefaultButton(yes);
    // Esc and the close box both press the escape button.
    box.setEscapeButton(cancel != nullptr ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return ModalResult::Yes;
    if (box.clickedButton() == no) return ModalResult::No;
    return ModalResult::Cancel;
}

void QtDialogHost::showMessage(const std::string& caption, const std::string& text) {
    showBox(QMessageBox::NoIcon, caption, text);
}

void QtDialogHost::showError(const std::string& caption, const std::string& text) {
    showBox(QMessageBox::Critical, caption, text);
}

} // namespace velmora
