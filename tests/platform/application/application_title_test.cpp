#include "platform/application/application_title.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ApplicationTitleTest, TakesFileNameBeforeFirstFullStopWithAllButFirstCharacterLowered) {
    struct Case {
        const char* programPath;
        const char* title;
    };
    const Case cases[] = {
        {"VELMORA.EXE", "Velmora"},
        {"C:\\Program Files\\VMR\\VELMORA.EXE", "Velmora"},
        {"/usr/bin/velmora", "velmora"},
        {"./build/velmora-cli", "velmora-cli"},
        {"/opt/VMR.d/VeLmOrA", "Velmora"},
        {"/opt/vmr/velmora.app.bin", "velmora"},
        {"C:/mixed\\Separators/TOOL.X", "Tool"},
        {"/opt/.hidden", ""},
        {"/usr/bin/", ""},
        {"", ""},
        {"/opt/\xc3\x89TOILE", "\xc3\x89toile"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applicationTitle(c.programPath), c.title) << "path \"" << c.programPath << "\"";
}

} // namespace
} // namespace velmora
