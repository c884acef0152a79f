#include "qt/layout_font.h"

#include <QFontDatabase>

namespace velmora {

bool loadLayoutFont(const QString& file) { return QFontDatabase::addApplicationFont(file) >= 0; }

} // namespace velmora
