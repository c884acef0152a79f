#include "platform/system/pictures_folder.h"
#include "support/environment_cases.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace velmora::testing {
namespace {

// A home folder with "Pictures", "Bilder" and "My Photos" in it, and an outside folder.
class PicturesFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home/Pictures", "home/Bilder", "home/My Photos", "elsewhere/shots"})
            std::filesystem::create_directories(folder.file(name));
    }

    void writeUserDirs(const std::string& configFolder, const std::string& lines) {
        std::filesystem::create_directories(configFolder);
        std::ofstream(configFolder + "/user-dirs.dirs") << lines;
    }

    [[nodiscard]] std::string home() const { return folder.file("home"); }

    TemporaryFolder folder;
};

TEST_F(PicturesFolderTest, TakesTheXdgPicturesFolderOfUserDirs) {
    struct Case {
        const char* description;
        std::string lines;
        std::string expected;
    };
    const Case cases[] = {
        {"below home", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home() + "/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"" + folder.file("elsewhere/shots") + "\"\n",
         folder.file("elsewhere/shots")},
        {"escaped blank, other keys around",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/My\\ "
         "Photos\"\nXDG_MUSIC_DIR=\"$HOME\"\n",
         home() + "/My Photos"},
        {"last line wins", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         home() + "/Pictures"},
        {"no such line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", home() + "/Pictures"},
        {"unquoted value is not one", "XDG_PICTURES_DIR=$HOME/Bilder\n", home() + "/Pictures"},
        {"folder missing", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", home()},
        {"turned off: the home folder", "XDG_PICTURES_DIR=\"$HOME/\"\n", home() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        writeUserDirs(home() + "/.config", c.lines);
        EXPECT_EQ(picturesFolder(environmentOf({{"HOME", home()}})), c.expected);
    }
}

TEST_F(PicturesFolderTest, ReadsUserDirsFromAnAbsoluteXdgConfigHomeOnly) {
    writeUserDirs(folder.file("config"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(picturesFolder(environmentOf({{"HOME", home()}, {"XDG_CONFIG_HOME", folder.file("config")}})),
              home() + "/Bilder");
    EXPECT_EQ(picturesFolder(environmentOf({{"HOME", home()}, {"XDG_CONFIG_HOME", "config"}})),
              home() + "/Pictures");
}

TEST_F(PicturesFolderTest, NamesNothingWithoutAnAbsoluteHomeThatExists) {
    EXPECT_EQ(picturesFolder(environmentOf({})), std::nullopt);
    EXPECT_EQ(picturesFolder(environmentOf({{"HOME", "home"}})), std::nullopt);
    EXPECT_EQ(picturesFolder(environmentOf({{"HOME", folder.file("nobody")}})), std::nullopt);
}

} // namespace
} // namespace velmora::testing
