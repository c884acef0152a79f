#include "platform/system/pictures_folder.h"

#include "platform/system/known_folder_windows.h"

namespace velmora {

std::optional<std::string> picturesFolder(const EnvironmentLookup&) {
    return windows::knownFolder(FOLDERID_Pictures);
}

} // namespace velmora
