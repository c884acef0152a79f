#include "qt/picture_preview.h"

#include "platform/graphics/bmp_reader.h"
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

#include <cstdint>
#include <exception>
#include <optional>
#include <span>

namespace velmora {
namespace {

constexpr int kThumbnailSide = 160;

// The pane runs at every click in the list, so it shows only what it can read, convert and scale
// in a small fraction of a second: at most 4096 x 4096 pixels, in a file no longer than such a
// picture's headers, full colour table and 32-bit pixels take. A bitmap's size is judged from
// its header, before a pixel is read; other kinds by their file's length.
constexpr std::int64_t kLargestPreviewPixels = std::int64_t{4096} * 4096;
constexpr qint64 kLargestPreviewFileBytes = 14 + 124 + 256 * 4 + kLargestPreviewPixels * 4;

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// What the pane shows for a file: its picture, or instead the text that says why not.
struct Preview {
    QImage picture;
    QString refusal;
};

bool declaresTooLargeABitmap(QFile& file) {
    const QByteArray start = file.read(kBmpDeclaredSizeBytes);
    if (start.isEmpty()) return false;
    const BmpDeclaredSize size = readBmpDeclaredSize(bytesOf(start));
    return size.width * size.height > kLargestPreviewPixels;
}

Preview readPicture(const QString& fileName) {
    const Preview none{{}, PicturePreview::tr("(None)")};
    const Preview tooLarge{{}, PicturePreview::tr("(Too large to preview)")};
    // The file is read as loading reads it: its kind by the extension, by our own decoders.
    const QFileInfo info(fileName);
    const std::optional<PictureFileKind> kind = pictureFileKind(info.suffix().toStdString());
    if (!kind || !info.isFile()) return none;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return none;
    try {
        if (file.size() > kLargestPreviewFileBytes || (*kind == PictureFileKind::Bmp && declaresTooLargeABitmap(file)))
            return tooLarge;
        Picture picture;
        picture.loadFromFile(QFile::encodeName(fileName).toStdString());
        const Bitmap* bitmap = picture.bitmapIfAny();
        if (!bitmap) return none;
        return {toQImage(*bitmap), {}};
    } catch (const std::exception&) {
        // Not a picture the program can read: the pane shows none.
        return none;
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
