#include "win32/program_icon.h"

namespace velmora {

HICON programIcon() { return LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"); }

} // namespace velmora
