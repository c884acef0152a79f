// Settings files saved by an editor in Unicode: read as Windows' profile functions read them and
// written back in the encoding they came in.

#include "ini_file_fixture.h"
#include "platform/ini/text_encoding.h"

#include <string>
#include <vector>

namespace velmora {
namespace {

// The bytes of ASCII or UTF-8 text in UTF-16, its mark first.
std::string utf16(const std::string& utf8, bool bigEndian) {
    const std::vector<std::uint8_t> bytes =
        encodeText(utf8, bigEndian ? TextEncoding::Utf16BigEndian : TextEncoding::Utf16LittleEndian);
    return {bytes.begin(), bytes.end()};
}

struct EncodingCase {
    const char* name;
    std::string (*stored)(const std::string& text); // the text as the editor saved it
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileEncoding : public IniFileTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(SettingsFileEncoding, IsReadAndWrittenBackInItsOwnEncoding) {
    const auto stored = GetParam().stored;
    writeFile("velmora.ini", stored("[settings]\nloaddir=C:\\Bilder\\\u00e9t\u00e9 \U0001F6E9\nxfs=12\n"));
    IniFile ini = iniAt("velmora.ini");
    EXPECT_EQ(ini.ReadString("settings", "loaddir", "none"), "C:\\Bilder\\\u00e9t\u00e9 \U0001F6E9");
    EXPECT_EQ(ini.ReadInteger("settings", "xfs", 0), 12);

    const IniFile::Entry entries[] = {{"xfs", "91"}, {"yms", "590"}};
    ini.WriteEntries("settings", entries);

    // Line ends become CR LF as in every rewrite; nothing else changes, and no second section is
    // added.
    EXPECT_EQ(fileContent("velmora.ini"),
              stored("[settings]\r\nloaddir=C:\\Bilder\\\u00e9t\u00e9 \U0001F6E9\r\nxfs=91\r\nyms=590\r\n"));
    EXPECT_EQ(ini.ReadInteger("settings", "xfs", 0), 91);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, SettingsFileEncoding,
    ::testing::Values(
        EncodingCase{"Utf8WithMark", [](const std::string& text) { return "\xEF\xBB\xBF" + text; }},
        EncodingCase{"Utf16LittleEndian", [](const std::string& text) { return utf16(text, false); }},
        EncodingCase{"Utf16BigEndian", [](const std::string& text) { return utf16(text, true); }},
        EncodingCase{"PlainBytes", [](const std::string& text) { return text; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoding, Utf16ThatIsNoValidTextComesBackUnitForUnit) {
    // "a", a lone high surrogate, "b", a lone low surrogate, and an odd last byte that is dropped.
    const std::vector<std::uint8_t> stored{0xFF, 0xFE, 'a', 0, 0x3D, 0xD8, 'b', 0, 0x00, 0xDC, 'x'};
    const DecodedText decoded = decodeText(stored);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(encodeText(decoded.text, decoded.encoding),
              std::vector<std::uint8_t>(stored.begin(), stored.end() - 1));
}

TEST_F(IniFileTest, WriteEntriesSetsEveryKeyInOneRewrite) {
    writeFile("velmora.ini", "; mine\r\n[settings]\r\nxfs=1\r\n[other]\r\nxfs=5\r\n");
    const IniFile::Entry entries[] = {{"loaddir", "C:\\in"}, {"xfs", "7"}, {"yfs", "8"}};
    iniAt("velmora.ini").WriteEntries("Settings", entries);
    EXPECT_EQ(fileContent("velmora.ini"),
              "; mine\r\n[settings]\r\nxfs=7\r\nloaddir=C:\\in\r\nyfs=8\r\n[other]\r\nxfs=5\r\n");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"velmora.ini"});
}

} // namespace
} // namespace velmora
