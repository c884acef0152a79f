#include "qt/picture_preview.h"

#include "platform/graphics/preview_picture.h"
#include "qt/bitmap_image.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {
namespace {

constexpr int kThumbnailSide = 160;

// What the pane shows for a file: its picture, or instead the text that says why not.
struct Preview {
    QImage picture;
    QString refusal;
};

Preview readPicture(const QString& fileName) {
    const PreviewPicture preview = readPreviewPicture(QFile::encodeName(fileName).toStdString());
    switch (preview.outcome) {
    case PreviewPicture::Outcome::Shown: return {toQImage(preview.bitmap), {}};
    case PreviewPicture::Outcome::TooLarge: return {{}, PicturePreview::tr("(Too large to preview)")};
    case PreviewPicture::Outcome::NotAPicture: break;
    }
    return {{}, PicturePreview::tr("(None)")};
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), size_(new QLabel(this)), thumbnail_(new QLabel(this)),
      larger_(new QPushButton(tr("&Larger preview"), this)) {
    setObjectName(QStringLiteral("picturePreview"));
    thumbnail_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    thumbnail_->setAlignment(Qt::AlignCenter);
    thumbnail_->setFixedSize(kThumbnailSide + 2 * thumbnail_->frameWidth(),
                             kThumbnailSide + 2 * thumbnail_->frameWidth());
    size_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(size_);
    layout->addWidget(thumbnail_);
    layout->addWidget(larger_);
    layout->addStretch();
    connect(larger_, &QPushButton::clicked, this, [this] { showLarger(); });
    showFile({});
}

QString PicturePreview::sizeText() const { return size_->text(); }

QString PicturePreview::thumbnailText() const { return thumbnail_->text(); }

void PicturePreview::showFile(const QString& fileName) {
    fileName_ = fileName;
    const Preview preview = fileName.isEmpty() ? Preview{{}, tr("(None)")} : readPicture(fileName);
    picture_ = preview.picture;
    larger_->setEnabled(!picture_.isNull());
    if (picture_.isNull()) {
        size_->clear();
        thumbnail_->setPixmap({});
        thumbnail_->setText(preview.refusal.isEmpty() ? tr("(None)") : preview.refusal);
        return;
    }
    size_->setText(QStringLiteral("%1 x %2").arg(picture_.width()).arg(picture_.height()));
    const bool fits = picture_.width() <= kThumbnailSide && picture_.height() <= kThumbnailSide;
    thumbnail_->setPixmap(
        QPixmap::fromImage(fits ? picture_
                                : picture_.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)));
}

void PicturePreview::showLarger() {
    QDialog viewer(window());
    viewer.setWindowTitle(QFileInfo(fileName_).fileName());
    auto* area = new QScrollArea(&viewer);
    auto* shown = new QLabel;
    shown->setPixmap(QPixmap::fromImage(picture_));
    area->setWidget(shown);
    auto* layout = new QVBoxLayout(&viewer);
    layout->addWidget(area);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableSize() * 9 / 10 : picture_.size();
    const int margins = 2 * (area->frameWidth() + layout->contentsMargins().left());
    viewer.resize((picture_.size() + QSize(margins, margins)).boundedTo(room));
    viewer.exec();
}

} // namespace velmora
