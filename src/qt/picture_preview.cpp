#include "qt/picture_preview.h"

#include "platform/graphics/bmp_reader.h"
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

#include <cstdint>
#include <exception>
#include <span>

namespace velmora {
namespace {

constexpr int kThumbnailSide = 160;

QImage readPicture(const QString& fileName) {
    // Loading takes only the "bmp" extension as a bitmap, in any letter case.
    const QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0 || !info.isFile()) return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    try {
        return toQImage(readBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size()))));
    } catch (const std::exception&) {
        // Not a picture the program can read: the pane shows none.
        return {};
    }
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
