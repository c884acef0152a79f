#include "qt/layout_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace velmora {

bool loadLayoutFont(const QString& file) { return QFontDatabase::addApplicationFont(file) >= 0; }

bool loadScaledLayoutFont() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (std::all_of(screens.begin(), screens.end(),
                    [](const QScreen* screen) { return screen->devicePixelRatio() == 1.0; }))
        return true;
    bool loaded = true;
    for (const char* file : kScaledFontFiles) loaded = loadLayoutFont(QString::fromLatin1(file)) && loaded;
    return loaded;
}

} // namespace velmora
