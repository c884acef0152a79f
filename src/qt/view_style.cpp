#include "qt/view_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include <cstdlib>

namespace velmora {

int pointSizeForHeight(int height) {
    // 72 points to the inch; rounded to the nearest whole point.
    return (std::abs(height) * 72 + 48) / 96;
}

QFont qtFont(const Font& font) {
    const QString family = QString::fromStdString(font.name);
    QFont result = QFontDatabase::families().contains(family) ? QFont(family)
                                                             : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setPointSize(pointSizeForHeight(font.height));
    result.setBold(font.bold);
    return result;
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
    widget.setFont(qtFont(control.font()));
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
