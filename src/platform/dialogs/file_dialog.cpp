#include "platform/dialogs/file_dialog.h"

namespace velmora {

void FileDialog::setInitialDir(std::string initialDir) {
    const std::size_t length = initialDir.size();
    if (length > 1 && initialDir[length - 1] == '\\' && initialDir[length - 2] != ':') initialDir.pop_back();
    initialDir_ = std::move(initialDir);
}

bool FileDialog::Execute() {
    const FileDialogRequest request{title_, filter_, initialDir_, fileName_, startFolder_};
    const std::optional<std::string> chosen =
        kind_ == Kind::Open ? host_.openPicture(request) : host_.savePicture(request);
    if (!chosen) return false;
    fileName_ = *chosen;
    return true;
}

} // namespace velmora
