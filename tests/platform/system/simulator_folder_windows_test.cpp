#include "platform/system/simulator_folder.h"

#include "platform/system/file_system.h"
#include "platform/system/wide_text_windows.h"
#include "support/environment_cases.h"
#include "support/setup_entry_windows.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <filesystem>
#include <knownfolders.h>
#include <shlobj.h>

namespace velmora::testing {
namespace {

std::string knownFolder(const KNOWNFOLDERID& id) {
    wchar_t* folder = nullptr;
    EXPECT_TRUE(SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder)));
    const std::string result = folder == nullptr ? "" : windows::toUtf8(folder);
    ::CoTaskMemFree(folder);
    return result;
}

// An installation as the setup leaves it; returns its UIRES folder.
std::string install(const std::string& installation, bool splashScreens) {
    const std::string uires = joinPath(installation, "UIRES");
    std::filesystem::create_directories(
        pathFromUtf8(splashScreens ? joinPath(uires, "SplashScreens") : uires));
    writeFileSafely(joinPath(uires, "dlgsplash.bmp"), std::vector<std::uint8_t>{'B', 'M'});
    return uires;
}

const auto noEnvironment = environmentOf({});

TEST(WindowsSimulatorFolderTest, FollowsTheSetupsRegistryEntry) {
    TemporaryFolder folder;
    const std::string installation = folder.file("Flight Sim\xc3\xa9s\\FS2002");
    const std::string uires = install(installation, false);
    ASSERT_EQ(findSimulatorFolder(noEnvironment), std::nullopt)
        << "the test's registry holds a simulator already";

    struct Case {
        const char* description;
        HKEY root;
        REGSAM view;
        DWORD type;
    };
    const Case cases[] = {
        {"machine, 32-bit view", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, REG_SZ},
        {"machine, 64-bit view", HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, REG_SZ},
        {"machine, expandable text", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, REG_EXPAND_SZ},
        {"user", HKEY_CURRENT_USER, 0, REG_SZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const SetupEntry entry(installation, c.root, c.view, c.type);
        EXPECT_EQ(findSimulatorFolder(noEnvironment), (SimulatorFolder{uires, ""}));
    }

    // A randomizer adds SplashScreens, where splash screens are saved from then on.
    install(installation, true);
    const SetupEntry entry(installation);
    const auto found = findSimulatorFolder(noEnvironment);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->saveFolder(), joinPath(uires, "SplashScreens"));
}

TEST(WindowsSimulatorFolderTest, LooksInBothProgramFilesFolders) {
    for (const KNOWNFOLDERID* programFiles : {&FOLDERID_ProgramFilesX86, &FOLDERID_ProgramFiles}) {
        const std::string games = joinPath(knownFolder(*programFiles), "Microsoft Games");
        ASSERT_EQ(pathKind(games), PathKind::Missing) << games << " is the user's own";
        const std::string uires = install(joinPath(games, "FS2002"), false);
        EXPECT_EQ(findSimulatorFolder(noEnvironment), (SimulatorFolder{uires, ""}));
        std::filesystem::remove_all(pathFromUtf8(games));
    }
    // An entry that names a folder gone since is passed over.
    const SetupEntry stale("C:\\Gone\\FS2002");
    EXPECT_EQ(findSimulatorFolder(noEnvironment), std::nullopt);
}

} // namespace
} // namespace velmora::testing
