#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora {

// The preview pane beside a picture file dialog's list: the selected picture scaled to fit,
// its size as "W x H", and a button that shows it at its natural size in a window of its own.
// BMP files are read by the program's own reader, so the pane shows what loading will read;
// anything else, or a file it cannot read, shows "(None)". A picture too large to show quickly
// is refused from its header before it is read and shows "(Too large to preview)".
class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent);

    void showFile(const QString& fileName);

    [[nodiscard]] const QImage& picture() const { return picture_; }
    [[nodiscard]] QString sizeText() const;
    // What the thumbnail shows in place of a picture; empty while it shows one.
    [[nodiscard]] QString thumbnailText() const;
    [[nodiscard]] QPushButton& largerButton() const { return *larger_; }

private:
    void showLarger();

    QLabel* size_;
    QLabel* thumbnail_;
    QPushButton* larger_;
    QImage picture_;
    QString fileName_;
};

} // namespace velmora
