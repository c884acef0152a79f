#include "qt/qt_desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora {
namespace {

QRect virtualDesktop() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->virtualGeometry() : QRect();
}

} // namespace

int QtDesktop::desktopWidth() const { return virtualDesktop().width(); }

int QtDesktop::desktopHeight() const { return virtualDesktop().height(); }

} // namespace velmora
