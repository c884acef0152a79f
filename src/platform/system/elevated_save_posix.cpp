#include "platform/system/elevated_save.h"

#include "platform/platform_error.h"

namespace velmora {

// Linux has no consent prompt to ask for rights; a user saves where they may, or uses sudo.
bool elevatedSaveAvailable() { return false; }

bool saveWithAdministratorRights(const std::string& fileName, std::span<const std::uint8_t>) {
    throw PlatformError::cannotCreateFile(fileName);
}

} // namespace velmora
