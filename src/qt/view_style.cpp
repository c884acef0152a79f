#include "qt/view_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace velmora {

int pixelSizeForHeight(int height) { return std::abs(height); }

ScreenScale screenScale(const QWidget& widget) { return ScreenScale::fromFactor(widget.devicePixelRatioF()); }

namespace {

QString faceAt(const Font& font, const ScreenScale& scale) {
    return QString::fromLatin1(scaledFaceFor(font.name.c_str(), scale));
}

} // namespace

bool hasLayoutFont(const Font& font, const ScreenScale& scale) {
    return QFontDatabase::families().contains(faceAt(font, scale));
}

QFont qtFont(const Font& font, const ScreenScale& scale) {
    QFont result = hasLayoutFont(font, scale) ? QFont(faceAt(font, scale))
                                              : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setPixelSize(pixelSizeForHeight(scaledFont(font.name.c_str(), font.height, scale).layoutHeight));
    result.setBold(font.bold);
    if (emboldenedByDrawing(result)) result.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return result;
}

bool emboldenedByDrawing(const QFont& font) {
    if (!font.bold() || QFontDatabase::isSmoothlyScalable(font.family())) return false;
    const QStringList styles = QFontDatabase::styles(font.family());
    return !styles.isEmpty() && std::none_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::bold(font.family(), style);
    });
}

void drawCaption(QPainter& painter, const QWidget& widget, const QRect& area, int alignment,
                 const QString& text, QPalette::ColorRole role) {
    painter.setFont(widget.font());
    const QStyle& style = *widget.style();
    style.drawItemText(&painter, area, alignment, widget.palette(), widget.isEnabled(), text, role);
    if (emboldenedByDrawing(widget.font()))
        style.drawItemText(&painter, area.translated(1, 0), alignment, widget.palette(), widget.isEnabled(),
                           text, role);
}

QColor qtColour(const Colour& colour) {
    const QPalette desktop = QApplication::palette();
    switch (colour.systemColour) {
    case Colour::System::BtnFace: return desktop.color(QPalette::Window);
    case Colour::System::WindowText: return desktop.color(QPalette::WindowText);
    case Colour::System::Window: return desktop.color(QPalette::Base);
    case Colour::System::None: break;
    }
    return QColor(colour.red, colour.green, colour.blue);
}

void applyFontAndColours(QWidget& widget, const Control& control, QPalette::ColorRole textRole,
                         QPalette::ColorRole background) {
    widget.setFont(qtFont(control.font(), screenScale(widget)));
    QPalette palette = widget.palette();
    // The disabled group keeps the desktop's greyed text, so a disabled control still looks it.
    const QColor text = qtColour(control.font().colour);
    palette.setColor(QPalette::Active, textRole, text);
    palette.setColor(QPalette::Inactive, textRole, text);
    if (background != QPalette::NoRole) {
        palette.setColor(background, qtColour(control.colour()));
        widget.setBackgroundRole(background);
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

} // namespace velmora
