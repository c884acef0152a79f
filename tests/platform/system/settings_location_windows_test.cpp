#include "platform/system/settings_location.h"

#include "platform/system/wide_text_windows.h"
#include "support/environment_cases.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <cctype>
#include <knownfolders.h>
#include <map>
#include <shlobj.h>

namespace velmora::testing {
namespace {

// A name that does not depend on the current drive: "X:\..." or "\\server\...". Wine reads a
// "/"-rooted name as a Linux path and so would hide a settings file placed by a POSIX rule.
bool startsAtADriveOrShare(const std::string& name) {
    if (name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
        name[2] == '\\')
        return true;
    return name.starts_with("\\\\");
}

std::string shellsRoamingAppData() {
    wchar_t* folder = nullptr;
    EXPECT_TRUE(
        SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)));
    const std::string result = folder == nullptr ? "" : windows::toUtf8(folder);
    ::CoTaskMemFree(folder);
    return result;
}

TEST(WindowsSettingsFilePathTest, LivesInTheRoamingApplicationDataFolder) {
    const LocationCase cases[] = {
        {"APPDATA",
         {{"APPDATA", "C:\\Users\\Zo\xc3\xab\\AppData\\Roaming"}},
         "C:\\Users\\Zo\xc3\xab\\AppData\\Roaming\\Velmora\\KTLW-VMR.cfg"},
        {"trailing backslash not doubled",
         {{"APPDATA", "D:\\Profile\\"}},
         "D:\\Profile\\Velmora\\KTLW-VMR.cfg"},
        {"roaming profile on a share",
         {{"APPDATA", "\\\\server\\profiles\\zoe"}},
         "\\\\server\\profiles\\zoe\\Velmora\\KTLW-VMR.cfg"},
        {"HOME and XDG_CONFIG_HOME mean nothing here",
         {{"APPDATA", "C:\\A"}, {"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}},
         "C:\\A\\Velmora\\KTLW-VMR.cfg"},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(settingsFilePath(environmentOf(c.variables)), c.expected);
    }
}

TEST(WindowsSettingsFilePathTest, AsksTheShellWhenAppDataIsUnsetOrNotAnAbsoluteFolder) {
    const std::string expected = shellsRoamingAppData() + "\\Velmora\\KTLW-VMR.cfg";
    ASSERT_TRUE(startsAtADriveOrShare(expected)) << expected;
    const std::map<std::string, std::string> environments[] = {
        {},
        {{"APPDATA", ""}},
        {{"APPDATA", "AppData\\Roaming"}},
        {{"APPDATA", "\\Roaming"}},
        {{"APPDATA", "/home/u"}},
    };
    for (const auto& variables : environments) {
        SCOPED_TRACE(variables.empty() ? "unset" : variables.begin()->second);
        EXPECT_EQ(settingsFilePath(environmentOf(variables)), expected);
    }
}

TEST(WindowsSettingsFilePathTest, TheRealProcessUsesAppDataOfItsOwnEnvironment) {
    const std::optional<std::string> appData = processEnvironment("APPDATA");
    ASSERT_TRUE(appData.has_value());
    const std::string path = settingsFilePath();
    EXPECT_TRUE(startsAtADriveOrShare(path)) << path;
    EXPECT_EQ(path, *appData + "\\Velmora\\KTLW-VMR.cfg");
}

TEST(WindowsProcessEnvironmentTest, GivesValuesAsUtf8AndTellsUnsetFromEmpty) {
    ASSERT_NE(::SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", L"C:\\Users\\Zo\u00eb\\\u65e5\u672c"), 0);
    EXPECT_EQ(processEnvironment("VELMORA_TEST_VALUE"), "C:\\Users\\Zo\xc3\xab\\\xe6\x97\xa5\xe6\x9c\xac");
    ASSERT_NE(::SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", L""), 0);
    EXPECT_EQ(processEnvironment("VELMORA_TEST_VALUE"), "");
    ASSERT_NE(::SetEnvironmentVariableW(L"VELMORA_TEST_VALUE", nullptr), 0);
    EXPECT_EQ(processEnvironment("VELMORA_TEST_VALUE"), std::nullopt);
}

} // namespace
} // namespace velmora::testing
