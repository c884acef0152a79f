#pragma once

#include "platform/dialogs/dialog_host.h"

namespace velmora {

// The real dialogs and boxes: the system's common file dialogs with the layouts' titles and
// filters, and its message boxes, each modal over the program's active window. A file dialog
// starts in the folder of its stored initial name (which names a file, preselected there), and
// takes a typed name whether or not the file exists; saving replaces an existing file without
// asking. The boxes come up in the middle of the screen, as the system's message boxes do.
class Win32DialogHost : public DialogHost {
public:
    std::optional<std::string> openPicture(const FileDialogRequest& request) override;
    std::optional<std::string> savePicture(const FileDialogRequest& request) override;
    ModalResult askQuestion(const std::string& caption, const std::string& text,
                            QuestionButtons buttons) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    void showError(const std::string& caption, const std::string& text) override;
};

} // namespace velmora
