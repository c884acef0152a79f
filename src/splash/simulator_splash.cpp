#include "splash/simulator_splash.h"

#include "platform/ascii_case.h"
#include "platform/system/file_system.h"
#include "platform/system/simulator_folder.h"

#include <algorithm>

namespace velmora {
namespace {

// The simulator's splash screen is under a MiB; a larger file of that name is kept only up to
// this size, so nothing unexpected costs much (none is expected to be larger).
constexpr std::uint64_t kLargestKeptFile = 256u << 20;

// Splits "folder/name" at its last separator: "\" counts on Windows as "/" does, and a name
// with a backslash is rare enough on Linux that treating it as one costs nothing here.
std::pair<std::string_view, std::string_view> splitLast(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string_view::npos) return {{}, path};
    return {path.substr(0, separator), path.substr(separator + 1)};
}

} // namespace

void keepSimulatorSplash(const std::string& fileName) {
    const auto [folder, name] = splitLast(fileName);
    const std::string_view folderName = splitLast(folder).second;
    if (!equalIgnoringAsciiCase(name, kSimulatorSplashName) || !equalIgnoringAsciiCase(folderName, "UIRES"))
        return;
    const auto size = regularFileSize(fileName);
    if (!size || *size > kLargestKeptFile) return;

    const std::string kept =
        std::string(folder) + fileName[folder.size()] + std::string(kKeptSimulatorSplashName);
    if (pathKind(kept) != PathKind::Missing) return;
    const std::vector<std::uint8_t> original = readFileUpTo(fileName, *size);
    // Only a name nobody took meanwhile is written.
    static_cast<void>(writeNewFileSafely(kept, original));
}

} // namespace velmora
