#include "platform/dialogs/file_dialog.h"
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FileDialogTest, InitialDirDropsOneTrailingBackslashExceptAfterDriveOrAlone) {
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"C:\\pics\\", "C:\\pics"},
        {"C:\\pics\\\\", "C:\\pics\\"},
        {"C:\\pics\\a.bmp", "C:\\pics\\a.bmp"},
        {"C:\\", "C:\\"},
        {"\\", "\\"},
        {"a\\", "a"},
        {"", ""},
        {"/home/user/pics/", "/home/user/pics/"},
    };
    ScriptedDialogHost host;
    OpenPictureDialog dialog(host);
    for (const Case& c : cases) {
        dialog.setInitialDir(c.given);
        EXPECT_EQ(dialog.initialDir(), c.stored) << "given \"" << c.given << "\"";
    }
}

TEST(FileDialogTest, ExecuteAsksHostWithSettingsAndRemembersTheChoice) {
    ScriptedDialogHost host;
    OpenPictureDialog dialog(host);
    dialog.setTitle("Load Picture:");
    dialog.setFilter("Bitmaps (*.bmp)|*.bmp");
    dialog.setInitialDir("/home/user/old.bmp");
    host.queueOpen("/home/user/pics/first.bmp");
    host.queueOpen("/home/user/pics/second.bmp");

    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.fileName(), "/home/user/pics/first.bmp");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.fileName(), "/home/user/pics/second.bmp");

    ASSERT_EQ(host.openRequests().size(), 2u);
    const FileDialogRequest& first = host.openRequests()[0];
    EXPECT_EQ(first.title, "Load Picture:");
    EXPECT_EQ(first.filter, "Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(first.initialDir, "/home/user/old.bmp");
    EXPECT_EQ(first.fileName, "");
    EXPECT_EQ(host.openRequests()[1].fileName, "/home/user/pics/first.bmp");
    EXPECT_TRUE(host.saveRequests().empty());
}

TEST(FileDialogTest, CancelledExecuteKeepsTheRememberedFileName) {
    ScriptedDialogHost host;
    SavePictureDialog dialog(host);
    dialog.setFileName("/home/user/splash");
    host.queueSave(std::nullopt);

    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.fileName(), "/home/user/splash");
    ASSERT_EQ(host.saveRequests().size(), 1u);
    EXPECT_EQ(host.saveRequests()[0].fileName, "/home/user/splash");
    EXPECT_TRUE(host.openRequests().empty());
}

} // namespace
} // namespace velmora
