#pragma once

#include <string>

namespace velmora {

// The name under which the simulator's own splash screen is kept beside it.
inline constexpr std::string_view kKeptSimulatorSplashName = "dlgsplash-original.bmp";

// Before a save to fileName: when fileName is an existing dlgsplash.bmp in a folder named UIRES
// (letter case ignored in both names, as the simulator's system ignores it), the file there is
// copied to dlgsplash-original.bmp beside it, written as every save is written, unless that name
// is taken already: what was kept once is never replaced. Throws as a save does when the copy
// cannot be made, so the simulator's file is never lost to the save that follows.
void keepSimulatorSplash(const std::string& fileName);

} // namespace velmora
