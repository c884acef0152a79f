#pragma once

#include "platform/controls/control.h"
#include "platform/controls/screen_scale.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class QWidget;

namespace velmora {

// The layouts give font heights in pixels (negative: the character height, the font's em
// size), and every other size in pixels too, so the font is sized in pixels, whatever the
// screen's resolution.
[[nodiscard]] int pixelSizeForHeight(int height);

// The scale of the screen the widget is on: its device pixel ratio. Qt scales every length and
// font size in the layouts' pixels by it itself; the program only picks the face.
[[nodiscard]] ScreenScale screenScale(const QWidget& widget);

// Whether the program has the face that draws the layout's font at that scale (loaded at start,
// or installed).
[[nodiscard]] bool hasLayoutFont(const Font& font, const ScreenScale& scale);

// The layout's font where the program has it (at another scale than 1 the outline face that
// stands in for a bitmap face), else the desktop's sans font, at the layout's size; bold where
// the layout says.
[[nodiscard]] QFont qtFont(const Font& font, const ScreenScale& scale);

// Whether bold text in the font is drawn by emboldening the regular glyphs, as Windows draws
// a bitmap font that has no bold form ("MS Sans Serif"): each glyph twice, one pixel apart, and
// every character one pixel wider. Qt draws such a font's bold with the regular glyphs.
[[nodiscard]] bool emboldenedByDrawing(const QFont& font);

// Draws text in the widget's font as Windows draws it, emboldened when the font asks for it;
// the font's letter spacing has already widened every character by the pixel it takes.
void drawCaption(QPainter& painter, const QWidget& widget, const QRect& area, int alignment,
                 const QString& text, QPalette::ColorRole role);

// A plain colour as it is; a system colour from the desktop's palette.
[[nodiscard]] QColor qtColour(const Colour& colour);

// Gives the widget the control's font, its text colour in textRole (the disabled look stays
// the desktop's) and, when background is a role other than NoRole, the control's colour filled
// in behind it.
void applyFontAndColours(QWidget& widget, const Control& control, QPalette::ColorRole textRole,
                         QPalette::ColorRole background = QPalette::NoRole);

} // namespace velmora
