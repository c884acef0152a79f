// The widget tests run on Qt's offscreen platform, whoever starts them: ctest, its test
// discovery at build time, or a developer on a machine with a display. Qt also wants a private
// runtime folder, which the suite makes for itself. The layouts' font is loaded as the program
// loads it, where it is installed.

#include "qt/layout_font.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    QApplication application(argc, argv);
    velmora::loadLayoutFont();
    velmora::loadScaledLayoutFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
