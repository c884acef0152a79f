#include "qt/picture_preview.h"

#include "platform/graphics/picture.h"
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

#include <exception>

namespace velmora {
namespace {

constexpr int kThumbnailSide = 160;

QImage readPicture(const QString& fileName) {
    // The file is read as loading reads it: its kind by the extension, by our own decoders.
    if (!QFileInfo(fileName).isFile()) return {};
    Picture picture;
    try {
        picture.loadFromFile(QFile::encodeName(fileName).toStdString());
    } catch (const std::exception&) {
        // Not a picture the program can read: the pane shows none.
        return {};
    }
    const Bitmap* bitmap = picture.bitmapIfAny();
    return bitmap ? toQImage(*bitmap) : QImage();
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), size_(new QLabel(this)), thumbnail_(new QLabel(this)),
      larger_(new QPushButton(tr("&Larger preview"), this)) {
    setObjectName(QStringLiteral("picturePreview"));
    thumbnail_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    thumbnail_->setAlignment(Qt::AlignCenter);
    thumbnail_->setFixedSize(kThumbnailSide + 2 * thumbnail_->frameWidth(), kThumbnailSide + 2 * thumbnail_->frameWidth());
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

void PicturePreview::showFile(const QString& fileName) {
    fileName_ = fileName;
    picture_ = fileName.isEmpty() ? QImage() : readPicture(fileName);
    larger_->setEnabled(!picture_.isNull());
    if (picture_.isNull()) {
        size_->clear();
        thumbnail_->setPixmap({});
        thumbnail_->setText(tr("(None)"));
        return;
    }
    size_->setText(QStringLiteral("%1 x %2").arg(picture_.width()).arg(picture_.height()));
    const bool fits = picture_.width() <= kThumbnailSide && picture_.height() <= kThumbnailSide;
    thumbnail_->setPixmap(QPixmap::fromImage(
        fits ? picture_ : picture_.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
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
