#pragma once

#include "win32/win32_handles.h"

#include <string>

namespace velmora {

// A control's hint: when the mouse rests on the window it comes up after half a second and goes
// after two and a half seconds, or when the pointer leaves or clicks. A tooltip window of the
// system shows it, with those two times set.
class Hint {
public:
    Hint(HWND window, const std::string& text);
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

private:
    WindowHandle tooltip_;
    std::wstring text_; // the tooltip keeps a pointer to it
};

} // namespace velmora
