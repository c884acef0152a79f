#pragma once

#include "platform/controls/control.h"
#include "platform/controls/screen_scale.h"
#include "win32/win32_handles.h"

#include <string>
#include <string_view>

namespace velmora {

// The layout's font: its face and bold flag, and its height as the layouts give it (pixels at 96
// pixels per inch, negative for the character height) scaled by the screen's factor, which is
// what CreateFontW takes. On a scaled screen the bitmap face gives way to its outline stand-in
// (scaledFaceFor). Where the system lacks the face, Windows' font mapper picks the nearest
// sans-serif font.
[[nodiscard]] GdiObject<HFONT> win32Font(const Font& font, const ScreenScale& scale);

// The scale of the screen a window is on: its DPI / 96. Windows before 10 (1607) know only the
// system's DPI, which is then the window's.
[[nodiscard]] ScreenScale windowScale(HWND window);

// The window's client area in layout pixels at that scale.
[[nodiscard]] SIZE clientSizeInLayout(HWND window, const ScreenScale& scale);

// A plain colour as it is; a system colour from the desktop's settings.
[[nodiscard]] COLORREF win32Colour(const Colour& colour);

// Text for a window, a box or a dialog. The program's texts are UTF-8 (file names too, which come
// from the system); a text that is not shows as nothing rather than as another text.
[[nodiscard]] std::wstring windowText(std::string_view text);

// The width and height of text drawn in the font.
[[nodiscard]] SIZE textExtent(HFONT font, const std::wstring& text);

} // namespace velmora
