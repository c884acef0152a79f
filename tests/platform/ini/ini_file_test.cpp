#include "platform/ini/ini_file_fixture.h"
#include "platform/whole_number.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

namespace fs = std::filesystem;

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

class SettingsIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(SettingsIntegerTest, ReadsTextAsInteger) {
    EXPECT_EQ(parseWholeNumber(GetParam().text), GetParam().expected) << "text \"" << GetParam().text << "\"";
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsIntegerTest,
    ::testing::Values(
        // Not integers at all.
        IntegerCase{"abc", std::nullopt}, IntegerCase{"12x", std::nullopt}, IntegerCase{"", std::nullopt},
        IntegerCase{"1e3", std::nullopt}, IntegerCase{"--5", std::nullopt}, IntegerCase{"-", std::nullopt},
        IntegerCase{"+", std::nullopt}, IntegerCase{"42 ", std::nullopt}, IntegerCase{"4 2", std::nullopt},
        // Decimal, with sign and leading blanks, within signed 32 bits.
        IntegerCase{"0", 0}, IntegerCase{"-5", -5}, IntegerCase{"+7", 7}, IntegerCase{"-0", 0},
        IntegerCase{"00012", 12}, IntegerCase{"   42", 42}, IntegerCase{"  9", 9},
        IntegerCase{"2147483647", kMax}, IntegerCase{"2147483648", std::nullopt},
        IntegerCase{"-2147483648", kMin}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"99999999999999999999", std::nullopt},
        // Hexadecimal after each of its prefixes, either case of digits.
        IntegerCase{"$40", 64}, IntegerCase{"0x40", 64}, IntegerCase{"0X40", 64}, IntegerCase{"x40", 64},
        IntegerCase{"X40", 64}, IntegerCase{"$fF", 255}, IntegerCase{" 0x40", 64},
        IntegerCase{"$000000000040", 64},
        // Hexadecimal fills 32 bits; the upper half reads as negative numbers.
        IntegerCase{"$7FFFFFFF", kMax}, IntegerCase{"$80000000", kMin}, IntegerCase{"0xFFFFFFFF", -1},
        IntegerCase{"$100000000", std::nullopt},
        // Hexadecimal without digits, with a sign or with something after the digits.
        IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt}, IntegerCase{"x", std::nullopt},
        IntegerCase{"-$10", std::nullopt}, IntegerCase{"$1G", std::nullopt},
        IntegerCase{"0x0x40", std::nullopt}, IntegerCase{"$ 40", std::nullopt}),
    [](const auto& info) { return testing::caseNameFor(info.param.text); });

struct LookupCase {
    const char* description;
    std::string content;
    const char* section;
    const char* key;
    std::string expected; // "<default>" when the look-up finds nothing
};

TEST_F(IniFileTest, LooksUpSectionAndKeyByPrivateProfileRules) {
    const LookupCase cases[] = {
        {"exact match", "[settings]\r\nxfs=12\r\n", "settings", "xfs", "12"},
        {"names in another letter case", "[SETTINGS]\r\nXfS=12\r\n", "settings", "xfs", "12"},
        {"blanks around key, value and section name", "  [ settings ]\r\n  xfs \t=  a b \t\r\n", "settings",
         "xfs", "a b"},
        {"empty value is a value", "[settings]\r\nxfs=\r\n", "settings", "xfs", ""},
        {"value keeps later equals signs", "[settings]\r\nloaddir=a=b\r\n", "settings", "loaddir", "a=b"},
        {"first of two keys wins", "[settings]\r\nxfs=1\r\nxfs=2\r\n", "settings", "xfs", "1"},
        {"first of two sections wins", "[settings]\r\nxfs=1\r\n[settings]\r\nxfs=2\r\n", "settings", "xfs",
         "1"},
        {"key only in a repeated section", "[settings]\r\na=1\r\n[other]\r\nxfs=3\r\n[Settings]\r\nxfs=2\r\n",
         "settings", "xfs", "2"},
        {"key of another section", "[other]\r\nxfs=1\r\n[settings]\r\nyfs=2\r\n", "settings", "xfs",
         "<default>"},
        {"key above every section", "xfs=1\r\n[settings]\r\n", "settings", "xfs", "<default>"},
        {"missing section", "[other]\r\nxfs=1\r\n", "settings", "xfs", "<default>"},
        {"comment line is no key", "[settings]\r\n;xfs=1\r\n", "settings", "xfs", "<default>"},
        {"line without equals sign", "[settings]\r\nxfs\r\n", "settings", "xfs", "<default>"},
        {"line ends of LF only", "[settings]\nxfs=7\nyfs=8", "settings", "yfs", "8"},
        {"bytes outside ASCII kept", "[settings]\r\nloaddir=/home/j\xc3\xb6rg/\xe9t\xe9.bmp\r\n", "settings",
         "loaddir", "/home/j\xc3\xb6rg/\xe9t\xe9.bmp"},
        {"empty file", "", "settings", "xfs", "<default>"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.description);
        writeFile("KTLW-VMR.cfg", c.content);
        EXPECT_EQ(iniAt("KTLW-VMR.cfg").ReadString(c.section, c.key, "<default>"), c.expected);
    }
}

TEST_F(IniFileTest, ReadingGivesDefaultWhenFileCannotBeRead) {
    EXPECT_EQ(iniAt("missing.cfg").ReadString("settings", "loaddir", "none"), "none");
    EXPECT_EQ(iniAt("missing.cfg").ReadInteger("settings", "xfs", 91), 91);
    fs::create_directory(pathOf("folder.cfg"));
    EXPECT_EQ(iniAt("folder.cfg").ReadString("settings", "loaddir", "none"), "none");
}

TEST_F(IniFileTest, CutsValuesAfter2047Characters) {
    const std::string exact(2047, 'a');
    writeFile("KTLW-VMR.cfg", "[settings]\r\nexact=" + exact + "\r\nlonger=" + exact + "bcd\r\n");
    const IniFile ini = iniAt("KTLW-VMR.cfg");
    EXPECT_EQ(ini.ReadString("settings", "exact", ""), exact);
    EXPECT_EQ(ini.ReadString("settings", "longer", ""), exact);
}

TEST_F(IniFileTest, ReadIntegerParsesTheTrimmedValueOrGivesDefault) {
    writeFile("KTLW-VMR.cfg", "[settings]\r\nxfs = $40 \r\nyfs=12x\r\nyms=\r\ntransparency=-5\r\n");
    const IniFile ini = iniAt("KTLW-VMR.cfg");
    EXPECT_EQ(ini.ReadInteger("settings", "xfs", 91), 64);
    EXPECT_EQ(ini.ReadInteger("settings", "yfs", 141), 141);
    EXPECT_EQ(ini.ReadInteger("settings", "yms", 590), 590);
    EXPECT_EQ(ini.ReadInteger("settings", "transparency", 30), -5);
}

TEST_F(IniFileTest, NewFileHoldsSectionThenKeysInWrittenOrder) {
    IniFile ini(pathOf("config/velmora/KTLW-VMR.cfg"), "KTLW-VMR.cfg");
    ini.WriteString("settings", "loaddir", "");
    ini.WriteString("settings", "savedir", "");
    ini.WriteInteger("settings", "transparency", 30);
    ini.WriteInteger("settings", "xfs", 91);
    ini.WriteInteger("settings", "yfs", 141);
    ini.WriteInteger("settings", "yms", 590);
    EXPECT_EQ(fileContent("config/velmora/KTLW-VMR.cfg"),
              "[settings]\r\nloaddir=\r\nsavedir=\r\ntransparency=30\r\nxfs=91\r\nyfs=141\r\nyms=590\r\n");
}

TEST_F(IniFileTest, ReplacesKeyLineWhereItStandsAndKeepsEveryOtherLine) {
    writeFile("KTLW-VMR.cfg", "; kept comment\r\n"
                              "[Other]\r\n"
                              "xfs=500\r\n"
                              "\r\n"
                              "[SETTINGS]\r\n"
                              "loaddir = C:\\pics\\a.bmp \r\n"
                              "  XFS = 91\r\n"
                              "odd line\r\n"
                              "yfs=141\r\n");
    IniFile ini = iniAt("KTLW-VMR.cfg");
    ini.WriteInteger("settings", "xfs", 92);
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), "; kept comment\r\n"
                                           "[Other]\r\n"
                                           "xfs=500\r\n"
                                           "\r\n"
                                           "[SETTINGS]\r\n"
                                           "loaddir = C:\\pics\\a.bmp \r\n"
                                           "xfs=92\r\n"
                                           "odd line\r\n"
                                           "yfs=141\r\n");
}

TEST_F(IniFileTest, AddsMissingKeyAfterTheSectionsLastKey) {
    writeFile("KTLW-VMR.cfg", "[settings]\r\nloaddir=a\r\n; about other\r\n\r\n[other]\r\nb=2\r\n");
    IniFile ini = iniAt("KTLW-VMR.cfg");
    ini.WriteString("settings", "savedir", "b");
    ini.WriteString("other", "c", "3");
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"),
              "[settings]\r\nloaddir=a\r\nsavedir=b\r\n; about other\r\n\r\n[other]\r\nb=2\r\nc=3\r\n");
}

TEST_F(IniFileTest, AddsMissingKeyRightAfterHeaderOfSectionWithoutKeys) {
    writeFile("KTLW-VMR.cfg", "[settings]\r\n\r\n[other]\r\n");
    iniAt("KTLW-VMR.cfg").WriteString("settings", "xfs", "91");
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), "[settings]\r\nxfs=91\r\n\r\n[other]\r\n");
}

TEST_F(IniFileTest, AddsMissingSectionAtTheEnd) {
    writeFile("KTLW-VMR.cfg", "[other]\r\na=1\r\n");
    iniAt("KTLW-VMR.cfg").WriteString("settings", "xfs", "91");
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), "[other]\r\na=1\r\n[settings]\r\nxfs=91\r\n");
}

TEST_F(IniFileTest, WritesEveryLineEndAsCrLf) {
    writeFile("KTLW-VMR.cfg", "[other]\na=1\r\nb=2\n[settings]\nxfs=1");
    iniAt("KTLW-VMR.cfg").WriteString("settings", "yfs", "2");
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), "[other]\r\na=1\r\nb=2\r\n[settings]\r\nxfs=1\r\nyfs=2\r\n");
}

TEST_F(IniFileTest, WritesValueOnlyUpToItsFirstLineBreak) {
    IniFile ini = iniAt("KTLW-VMR.cfg");
    ini.WriteString("settings", "loaddir", "/tmp/a\nyms=5\r\n[x]");
    ini.WriteInteger("settings", "yms", 590);
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), "[settings]\r\nloaddir=/tmp/a\r\nyms=590\r\n");
}

TEST_F(IniFileTest, ReadsBackWhatItWrote) {
    IniFile ini = iniAt("KTLW-VMR.cfg");
    ini.WriteString("settings", "loaddir", "C:\\pics\\sunset.bmp");
    ini.WriteInteger("settings", "transparency", -2147483647 - 1);
    ini.WriteString("settings", "loaddir", "/home/user/b.bmp");
    EXPECT_EQ(ini.ReadString("settings", "loaddir", ""), "/home/user/b.bmp");
    EXPECT_EQ(ini.ReadInteger("settings", "transparency", 30), -2147483647 - 1);
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"),
              "[settings]\r\nloaddir=/home/user/b.bmp\r\ntransparency=-2147483648\r\n");
}

TEST_F(IniFileTest, FailsWhenItsFolderIsARegularFile) {
    writeFile("velmora", "not a folder");
    IniFile ini(pathOf("velmora/KTLW-VMR.cfg"), "KTLW-VMR.cfg");
    expectUnableToWrite(ini);
    EXPECT_EQ(fileContent("velmora"), "not a folder");
}

TEST_F(IniFileTest, FailsWhenItsPathIsADirectory) {
    fs::create_directory(pathOf("KTLW-VMR.cfg"));
    IniFile ini = iniAt("KTLW-VMR.cfg");
    expectUnableToWrite(ini);
    EXPECT_TRUE(fs::is_directory(pathOf("KTLW-VMR.cfg")));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"KTLW-VMR.cfg"});
}

} // namespace
} // namespace velmora
