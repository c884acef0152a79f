#include "qt/program_icon.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/resources.h"
#include "qt/bitmap_image.h"

#include <QPixmap>

namespace velmora {

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(toQImage(readBmp(resource("MAINICON")))));
    const auto png = resource("MAINICON_PNG");
    QPixmap large;
    if (large.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG")) icon.addPixmap(large);
    return icon;
}

} // namespace velmora
