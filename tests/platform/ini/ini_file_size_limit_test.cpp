#include "ini_file_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The program's own limit on what it reads of a settings file.
constexpr std::size_t kReadLimit = std::size_t{1} << 20;

const std::vector<std::string> kSixKeys = {"loaddir", "savedir", "transparency", "xfs", "yfs", "yms"};

// Another program's section of one-letter LF lines, `bytes` long: CR LF makes it half as long again.
std::string otherLines(std::size_t bytes) {
    std::string text = "[recent]\n";
    while (text.size() + 2 <= bytes) text += "x\n";
    return text + std::string(bytes - text.size(), '\n');
}

std::string sixSettings() {
    std::string text = "[settings]\n";
    for (const std::string& key : kSixKeys) text += key + "=old\n";
    return text;
}

// A settings file written with LF line ends by something else, which the program's CR LF rewrite
// makes larger. It must stay one the program reads and rewrites, its six keys kept.
struct SizeCase {
    const char* name;
    std::string content;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileSize : public IniFileTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    // What the wizard does on closing: the six keys, one write each.
    void writeSixKeys(const std::string& value) {
        IniFile ini = iniAt("KTLW-VMR.cfg");
        for (const std::string& key : kSixKeys) ini.WriteString("settings", key, value + key);
    }

    void expectSixKeys(const std::string& value) const {
        const IniFile ini = iniAt("KTLW-VMR.cfg");
        for (const std::string& key : kSixKeys)
            EXPECT_EQ(ini.ReadString("settings", key, "missing"), value + key);
    }
};

TEST_P(SettingsFileSize, SurvivesItsOwnRewrite) {
    writeFile("KTLW-VMR.cfg", GetParam().content);

    ASSERT_NO_THROW(writeSixKeys("first-"));
    EXPECT_LE(fileContent("KTLW-VMR.cfg").size(), kReadLimit);
    expectSixKeys("first-");

    ASSERT_NO_THROW(writeSixKeys("second-")) << "the file the program wrote locked it out";
    EXPECT_LE(fileContent("KTLW-VMR.cfg").size(), kReadLimit);
    expectSixKeys("second-");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"KTLW-VMR.cfg"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileSize,
    ::testing::Values(SizeCase{"SettingsFirst", sixSettings() + otherLines(1'000'012 - sixSettings().size())},
                      SizeCase{"SettingsLast", otherLines(1'000'012 - sixSettings().size()) + sixSettings()},
                      SizeCase{"EmptyLinesDoubleInSize", sixSettings() + std::string(600'000, '\n')},
                      SizeCase{"SettingsPastTheReadLimit", otherLines(kReadLimit + 1000) + sixSettings()}),
    [](const auto& info) { return std::string(info.param.name); });

// What is dropped is dropped from the end, and only as much as the limit needs: lines before the
// settings, which a read sees, stay.
TEST_F(IniFileTest, RewriteDropsOnlyLinesFromTheEnd) {
    writeFile("KTLW-VMR.cfg",
              "[first]\nkept=yes\n" + otherLines(600'000) + sixSettings() + otherLines(600'000));

    IniFile ini = iniAt("KTLW-VMR.cfg");
    ini.WriteString("settings", "xfs", "12");

    const std::string content = fileContent("KTLW-VMR.cfg");
    EXPECT_LE(content.size(), kReadLimit);
    EXPECT_TRUE(content.starts_with("[first]\r\nkept=yes\r\n[recent]\r\nx\r\n"));
    EXPECT_EQ(ini.ReadString("settings", "xfs", ""), "12");
    EXPECT_EQ(ini.ReadString("settings", "yms", ""), "old");
}

} // namespace
} // namespace velmora
