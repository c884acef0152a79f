#pragma once

#include "platform/controls/control.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace velmora {

// The layouts give font heights in pixels at 96 pixels per inch (negative: the character
// height): -11 is 8 points, -13 is 10 points.
[[nodiscard]] int pointSizeForHeight(int height);

// The layout's font where the system has it, else the desktop's sans font, at the layout's
// size; bold where the layout says.
[[nodiscard]] QFont qtFont(const Font& font);

// A plain colour as it is; a system colour from the desktop's palette.
[[nodiscard]] QColor qtColour(const Colour& colour);

// Gives the widget the control's font, its text colour in textRole (the disabled look stays
// the desktop's) and, when background is a role other than NoRole, the control's colour filled
// in behind it.
void applyFontAndColours(QWidget& widget, const Control& control, QPalette::ColorRole textRole,
                         QPalette::ColorRole background = QPalette::NoRole);

} // namespace velmora
