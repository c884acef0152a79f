#include "platform/system/simulator_folder.h"
#include "support/child_process_posix.h"
#include "support/environment_cases.h"
#include "support/temporary_folder.h"
#include "support/wine_prefix_posix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class SimulatorFolderTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string home() const { return folder.file("home"); }
    [[nodiscard]] std::string inHome(const std::string& relative) const { return home() + "/" + relative; }
    [[nodiscard]] std::optional<SimulatorFolder>
    find(std::map<std::string, std::string> variables = {}) const {
        variables.emplace("HOME", home());
        return findSimulatorFolder(environmentOf(std::move(variables)));
    }
    // The folder found, its links resolved, or "none".
    [[nodiscard]] std::string foundSaveFolder(std::map<std::string, std::string> variables = {}) const {
        const auto found = find(std::move(variables));
        return found ? fs::canonical(found->saveFolder()).string() : "none";
    }

    TemporaryFolder folder;
};

// Each case makes one home folder with the Wine prefixes of one kind of set-up.
TEST_F(SimulatorFolderTest, FindsTheInstallationInEachKindOfWinePrefix) {
    struct Case {
        const char* description;
        std::string prefix; // below the home folder
        SimulatorSetup setup;
        std::string lutrisGame; // a Lutris game file naming the prefix, or ""
    };
    const std::vector<Case> cases = {
        {"~/.wine, setup's default folder", ".wine", SimulatorSetup(), ""},
        {"~/.wine, installed on D:", ".wine", SimulatorSetup{.windowsFolder = "D:\\Games\\FS2002"}, ""},
        {"~/.wine, copied without setup", ".wine", SimulatorSetup{.recorded = false}, ""},
        {"~/.wine, 32-bit Windows' folder, copied", ".wine",
         SimulatorSetup{.windowsFolder = "C:\\Program Files\\Microsoft Games\\FS2002", .recorded = false},
         ""},
        {"~/.wine, letter case of another system", ".wine",
         SimulatorSetup{.recordedAs = "C:\\PROGRAM FILES (X86)\\microsoft games\\fs2002"}, ""},
        {"randomizer installed", ".wine", SimulatorSetup{.splashScreens = true}, ""},
        {"Bottles", ".local/share/bottles/bottles/Flight", SimulatorSetup(), ""},
        {"Bottles as a Flatpak", ".var/app/com.usebottles.bottles/data/bottles/bottles/Flight",
         SimulatorSetup(), ""},
        {"Lutris, its default folder", "Games/fs2002", SimulatorSetup(), ""},
        {"Lutris, a prefix elsewhere", "sims/fs2002-prefix", SimulatorSetup(),
         ".config/lutris/games/fs2002-1734480000.yml"},
        {"PlayOnLinux", ".PlayOnLinux/wineprefix/FS2002", SimulatorSetup(), ""},
        {"CrossOver", ".cxoffice/FS2002", SimulatorSetup(), ""},
        {"Steam's Proton", ".local/share/Steam/steamapps/compatdata/2890123456/pfx", SimulatorSetup(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove_all(home());
        makeWinePrefix(inHome(c.prefix));
        const std::string uires = installSimulator(inHome(c.prefix), c.setup);
        if (!c.lutrisGame.empty()) {
            fs::create_directories(fs::path(inHome(c.lutrisGame)).parent_path());
            std::ofstream(inHome(c.lutrisGame))
                << "game:\n  exe: drive_c/FS2002/FS2002.exe\n  prefix: " << inHome(c.prefix)
                << "\nsystem: {}\n";
        }
        const auto found = find();
        ASSERT_TRUE(found);
        EXPECT_EQ(fs::canonical(found->uires), uires);
        EXPECT_EQ(found->splashScreens.empty(), !c.setup.splashScreens);
        EXPECT_EQ(fs::canonical(found->saveFolder()),
                  c.setup.splashScreens ? uires + "/SplashScreens" : uires);
    }
}

TEST_F(SimulatorFolderTest, NothingIsFoundWithoutTheSimulator) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no prefix at all", [] {}},
        {"a prefix without the simulator", [this] { makeWinePrefix(inHome(".wine")); }},
        {"an installation without UIRES",
         [this] {
             makeWinePrefix(inHome(".wine"));
             installSimulator(inHome(".wine"));
             fs::remove_all(inHome(".wine/drive_c/Program Files (x86)/Microsoft Games/FS2002/UIRES"));
         }},
        {"UIRES is a file",
         [this] {
             makeWinePrefix(inHome(".wine"));
             installSimulator(inHome(".wine"));
             const std::string uires =
                 inHome(".wine/drive_c/Program Files (x86)/Microsoft Games/FS2002/UIRES");
             fs::remove_all(uires);
             std::ofstream(uires) << "not a folder";
         }},
        {"system.reg is a FIFO",
         [this] {
             fs::create_directories(inHome(".wine"));
             ASSERT_EQ(::mkfifo(inHome(".wine/system.reg").c_str(), 0600), 0);
         }},
    };
    for (const auto& [description, make] : cases) {
        SCOPED_TRACE(description);
        fs::remove_all(home());
        fs::create_directories(home());
        make();
        EXPECT_EQ(foundSaveFolder(), "none");
    }
}

TEST_F(SimulatorFolderTest, WineprefixComesFirstAndStaleEntriesArePassedOver) {
    makeWinePrefix(inHome(".wine"));
    const std::string inDotWine = installSimulator(inHome(".wine"));
    makeWinePrefix(folder.file("chosen"));
    const std::string inChosen = installSimulator(folder.file("chosen"), {.splashScreens = true});
    EXPECT_EQ(foundSaveFolder({{"WINEPREFIX", folder.file("chosen")}}), inChosen + "/SplashScreens");
    EXPECT_EQ(foundSaveFolder({{"WINEPREFIX", "relative/prefix"}}), inDotWine);

    // The setup recorded D:, but the installation was moved to the default folder since.
    fs::remove_all(folder.file("chosen"));
    makeWinePrefix(folder.file("chosen"));
    installSimulator(folder.file("chosen"), {.windowsFolder = "D:\\FS2002"});
    fs::remove_all(folder.file("chosen/drive_d/FS2002"));
    const std::string moved = installSimulator(folder.file("chosen"), {.recorded = false});
    EXPECT_EQ(foundSaveFolder({{"WINEPREFIX", folder.file("chosen")}}), moved);
}

// Root reads every folder, so the unreadable prefixes are searched by an unprivileged user.
TEST_F(SimulatorFolderTest, UnreadablePrefixesArePassedOver) {
    makeWinePrefix(folder.file("locked"));
    installSimulator(folder.file("locked"));
    fs::permissions(folder.file("locked"), fs::perms::owner_all); // root's, closed to others
    makeWinePrefix(inHome(".wine"));
    const std::string uires = installSimulator(inHome(".wine"));
    fs::permissions(inHome(".wine/system.reg"), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(inHome(".wine/user.reg"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);

    const std::string result = inChildProcess([&] {
        if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        // The registry files cannot be read either; the default folder is found all the same.
        return foundSaveFolder({{"WINEPREFIX", folder.file("locked")}});
    });
    EXPECT_EQ(result, uires);
}

TEST(SimulatorFolderSearchTest, GivesTheResultOrNothingOnceTheTimeIsUp) {
    const SimulatorFolder folder{"/sim/UIRES", ""};
    const SimulatorFolderSearch quick([folder] { return std::optional(folder); }, std::chrono::seconds(10));
    EXPECT_EQ(quick.result(), folder);
    EXPECT_EQ(quick.result(), folder);

    // A search held up (as by a network mount that stopped answering) counts as finding nothing,
    // once its time is up, however long it goes on.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto started = std::chrono::steady_clock::now();
    const SimulatorFolderSearch stuck(
        [release, folder] {
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return std::optional(folder);
        },
        std::chrono::milliseconds(100));
    EXPECT_EQ(stuck.result(), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    EXPECT_EQ(stuck.result(), std::nullopt);
    *release = true;

    const SimulatorFolderSearch failing(
        []() -> std::optional<SimulatorFolder> { throw std::runtime_error("x"); }, std::chrono::seconds(10));
    EXPECT_EQ(failing.result(), std::nullopt);
}

} // namespace
} // namespace velmora::testing
