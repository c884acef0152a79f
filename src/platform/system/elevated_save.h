#pragma once

// Saving where the user's own rights do not reach (a folder under Program Files on Windows):
// the same save, run by a copy of the program's command-line tool that the system starts with
// administrator rights once the user allows it.

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// The command-line tool's command that the elevated copy runs: "velmora-cli place IN OUT".
inline constexpr std::string_view kPlaceCommand = "place";

// Whether this system can run a save with administrator rights (Windows, through its consent
// prompt); elsewhere a save refused for lack of rights is simply refused.
[[nodiscard]] bool elevatedSaveAvailable();

// Writes bytes to fileName as a save writes them (the simulator's own splash screen kept first,
// then writeFileSafely), from velmora-cli beside this program, started with administrator rights
// and waited for. Returns false, having changed nothing, when the user did not allow it. Throws
// "Cannot create file <fileName>" when the tool cannot be started or its save fails.
[[nodiscard]] bool saveWithAdministratorRights(const std::string& fileName,
                                               std::span<const std::uint8_t> bytes);

} // namespace velmora
