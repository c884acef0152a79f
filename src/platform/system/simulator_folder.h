#pragma once

// Where the flight simulator keeps the splash screen it shows at start-up: the UIRES folder of
// its installation (holding dlgsplash.bmp), and the SplashScreens folder inside it that a
// splash-screen randomizer adds. Only the places named below are looked at; nothing else on the
// machine is searched.

#include "platform/system/settings_location.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

// The simulator's own splash screen, which a save into its folder replaces.
inline constexpr std::string_view kSimulatorSplashName = "dlgsplash.bmp";

struct SimulatorFolder {
    std::string uires;         // the installation's UIRES folder
    std::string splashScreens; // UIRES's SplashScreens folder, or "" when it has none

    // Where a splash screen belongs: SplashScreens where a randomizer reads it, else UIRES.
    [[nodiscard]] const std::string& saveFolder() const {
        return splashScreens.empty() ? uires : splashScreens;
    }
    friend bool operator==(const SimulatorFolder&, const SimulatorFolder&) = default;
};

// The UIRES folder (and its SplashScreens) of an installation folder, or nothing when the
// folder holds no UIRES. Letter case is ignored, as the simulator's own system ignores it.
[[nodiscard]] std::optional<SimulatorFolder> simulatorFolderIn(const std::string& installationFolder);

// Finds the simulator's installation, the first found in this order:
// - on Windows: the folder its setup records in the registry (the "EXE Path" value of
//   HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\8.0, in the 32-bit and
//   the 64-bit view, then the same key of HKEY_CURRENT_USER), then the default folder
//   "Microsoft Games\FS2002" under both Program Files folders;
// - elsewhere: the same in each Wine prefix, read from the prefix's system.reg and user.reg and
//   its drive_c: $WINEPREFIX, ~/.wine, then the prefixes of Bottles (also as a Flatpak), Lutris,
//   PlayOnLinux, CrossOver and Steam's Proton (compatdata), at most 64 from each.
// Every file read is bounded (a registry file is read up to 64 MiB), a folder that cannot be read
// is passed over, and nothing waits for a FIFO or a device. A file system that hangs can still
// hold a call up; SimulatorFolderSearch bounds that.
[[nodiscard]] std::optional<SimulatorFolder>
findSimulatorFolder(const EnvironmentLookup& environment = processEnvironment);

// A search for the simulator's folder that runs beside the caller, so a slow or hung prefix (a
// network mount that stopped answering) never holds up the windows: it starts at once on a
// thread of its own, and from a deadline on whatever it has not found counts as not found. The
// thread is left to end by itself if it is still stuck then.
class SimulatorFolderSearch {
public:
    using Finder = std::function<std::optional<SimulatorFolder>()>;

    SimulatorFolderSearch(Finder finder, std::chrono::milliseconds timeLimit);

    // The folder found; waits for the search at most until the deadline, after which it answers
    // at once with what the search has found by then. Nothing when it found none or is still
    // searching.
    [[nodiscard]] std::optional<SimulatorFolder> result() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace velmora
