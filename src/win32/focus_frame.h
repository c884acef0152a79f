#pragma once

#include <windows.h>

namespace velmora {

// A frame around whichever control has the keyboard focus, just outside the control's window,
// in the desktop's highlight colour and two of the layout's pixels wide, so a keyboard user
// sees where they are at any scale: the system's dotted focus marks are faint, hidden until the
// keyboard is used, and missing on scroll bars. The control's parent draws it while painting its
// background, in the space around its children.

// Draws the frame when the focused window is one of parent's control windows.
void drawFocusFrame(HWND parent, HDC dc);

// Called after every message the program delivers: when the focus has moved, the parents of
// the control it left and of the one it reached repaint the frame's place.
void followFocus();

} // namespace velmora
