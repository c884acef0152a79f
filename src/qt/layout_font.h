#pragma once

#include <QString>

namespace velmora {

// The layouts are drawn for "MS Sans Serif" at 96 pixels per inch. Debian's fonts-wine ships a
// free outline font of that name drawn to the old font's metrics; it has no bold form, so bold
// captions are emboldened from the regular one.
inline constexpr const char* kLayoutFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// The outline face that stands in for it on a scaled screen (see scaledFaceFor). Only its
// regular form: fonts-wine's bold Tahoma is drawn with thin strokes spaced wide apart and does not
// look bold, so Qt emboldens the regular glyphs instead, as it draws any face without a bold form.
inline constexpr const char* kScaledFontFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

// Adds the layouts' font file to the program's font database. False when it is missing or
// unreadable: the desktop's font stands in then, and captions are condensed to fit.
bool loadLayoutFont(const QString& file = QString::fromLatin1(kLayoutFontFile));

// Adds the scaled screens' face when any screen of the program is scaled; at a factor of 1 the
// font database stays as it was, so nothing can draw differently there. False when a face was
// needed and could not be loaded: the desktop's font stands in then.
bool loadScaledLayoutFont();

} // namespace velmora
