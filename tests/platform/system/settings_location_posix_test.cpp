#include "platform/system/settings_location.h"
#include "support/environment_cases.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

TEST(SettingsFilePathTest, LivesInTheUsersConfigurationFolder) {
    const LocationCase cases[] = {
        {"XDG_CONFIG_HOME wins",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}},
         "/cfg/velmora/KTLW-VMR.cfg"},
        {"trailing slash not doubled", {{"XDG_CONFIG_HOME", "/cfg/"}}, "/cfg/velmora/KTLW-VMR.cfg"},
        {"XDG_CONFIG_HOME unset", {{"HOME", "/home/u"}}, "/home/u/.config/velmora/KTLW-VMR.cfg"},
        {"XDG_CONFIG_HOME empty",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.config/velmora/KTLW-VMR.cfg"},
        {"XDG_CONFIG_HOME relative",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
         "/home/u/.config/velmora/KTLW-VMR.cfg"},
        {"HOME is the root", {{"HOME", "/"}}, "/.config/velmora/KTLW-VMR.cfg"},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(settingsFilePath(environmentOf(c.variables)), c.expected);
    }
}

TEST(SettingsFilePathTest, TakesHomeFromPasswordDatabaseWhenHomeIsUnsetOrEmpty) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string home = user->pw_dir;
    const std::string expected = (home.ends_with('/') ? home : home + "/") + ".config/velmora/KTLW-VMR.cfg";
    EXPECT_EQ(settingsFilePath(environmentOf({})), expected);
    EXPECT_EQ(settingsFilePath(environmentOf({{"HOME", ""}})), expected);
}

} // namespace
} // namespace velmora::testing
