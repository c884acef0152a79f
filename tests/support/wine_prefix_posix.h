#pragma once

// Wine prefixes made in a test, holding what Wine and the flight simulator's setup leave there.

#include <string>

namespace velmora::testing {

struct SimulatorSetup {
    // The installation folder as the setup records it in the registry.
    std::string windowsFolder = "C:\\Program Files (x86)\\Microsoft Games\\FS2002";
    // Whether the setup's registry entry is written (a copied installation has none).
    bool recorded = true;
    // The folder as the registry records it, when that differs from windowsFolder (in letter
    // case, say); "" for the same.
    std::string recordedAs = {};
    // Whether a splash-screen randomizer added UIRES\SplashScreens.
    bool splashScreens = false;
};

// Makes a 64-bit Wine prefix at prefix with its registry files, drive_c and dosdevices links
// (c: to drive_c, d: to a folder "drive_d" beside them), but no simulator.
void makeWinePrefix(const std::string& prefix);

// Installs the simulator into the prefix as its 32-bit setup does: the "EXE Path" value under
// Wow6432Node in system.reg, and the installation folder (found through the drive's dosdevices
// link) with FS2002.exe and UIRES\dlgsplash.bmp. Returns the UIRES folder's path.
std::string installSimulator(const std::string& prefix, const SimulatorSetup& setup = {});

} // namespace velmora::testing
