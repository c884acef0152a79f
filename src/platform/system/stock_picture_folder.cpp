#include "platform/system/stock_picture_folder.h"

#include "platform/system/file_system.h"

#include <algorithm>

namespace velmora {

std::string stockPictureFolder(const std::vector<std::string>& candidates) {
    const auto folder = std::ranges::find_if(
        candidates, [](const std::string& candidate) { return pathKind(candidate) == PathKind::Directory; });
    if (folder != candidates.end()) return *folder;
    return candidates.empty() ? joinPath(".", std::string(kStockPictureFolderName)) : candidates.front();
}

} // namespace velmora
