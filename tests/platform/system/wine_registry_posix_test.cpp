#include "platform/system/wine_registry_posix.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

constexpr std::string_view kKey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0";

TEST(WineRegistryTextTest, ReadsTheTextOfOneValueOfOneKey) {
    struct Case {
        const char* description;
        std::string file;
        std::optional<std::string> expected;
    };
    const std::string key =
        "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1734480100\n";
    const Case cases[] = {
        {"plain text", key + "\"EXE Path\"=\"C:\\\\FS2002\"\n", "C:\\FS2002"},
        {"names in another letter case",
         "[software\\\\microsoft\\\\MICROSOFT GAMES\\\\flight simulator\\\\8.0] 1\n\"exe "
         "path\"=\"C:\\\\FS\"\n",
         "C:\\FS"},
        {"expandable text, left unexpanded", key + "\"EXE Path\"=str(2):\"%ProgramFiles%\\\\FS2002\"\n",
         "%ProgramFiles%\\FS2002"},
        {"escaped quote and UTF-16 escapes",
         key + "\"EXE Path\"=\"C:\\\\Jeux \\\"MS\\\"\\\\Ma\\x00eetre\\xd83d\\xde80\"\n",
         "C:\\Jeux \"MS\"\\Ma\xc3\xaetre\xf0\x9f\x9a\x80"},
        {"UTF-8 passes through", key + "\"EXE Path\"=\"C:\\\\\xe6\x97\xa5\xe6\x9c\xac\"\n",
         "C:\\\xe6\x97\xa5\xe6\x9c\xac"},
        {"Windows line ends",
         "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1\r\n"
         "\"EXE Path\"=\"C:\\\\FS\"\r\n",
         "C:\\FS"},
        {"other values before it",
         key + "#time=1db\n\"Path\"=\"C:\\\\Other\"\n@=\"default\"\n\"EXE Path\"=\"C:\\\\FS\"\n", "C:\\FS"},
        {"a number, not text", key + "\"EXE Path\"=dword:00000001\n", std::nullopt},
        {"only in a sub-key",
         "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0\\\\Sub] 1\n"
         "\"EXE Path\"=\"C:\\\\FS\"\n",
         std::nullopt},
        {"in a later key", key + "\n[Software\\\\Other] 1\n\"EXE Path\"=\"C:\\\\FS\"\n", std::nullopt},
        {"text never closed", key + "\"EXE Path\"=\"C:\\\\FS\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(wineRegistryText(c.file, kKey, "EXE Path"), c.expected);
    }
}

} // namespace
} // namespace velmora::testing
