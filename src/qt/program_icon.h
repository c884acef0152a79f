#pragma once

#include <QIcon>

namespace velmora {

// The program's icon from its embedded resources: the 32 x 32 picture for title bars and the
// larger one for the desktop.
[[nodiscard]] QIcon programIcon();

} // namespace velmora
