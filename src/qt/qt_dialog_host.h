#pragma once

#include "platform/dialogs/dialog_host.h"

namespace velmora {

// The real dialogs and boxes. The file dialogs are Qt's own (not the desktop's), so they look
// the same everywhere and accept a typed path, with the picture preview pane beside the list;
// each starts in the folder of its stored initial name (which names a file, preselected) or in
// the current folder. Every box and dialog is modal over the whole program, transient for the
// window under it and centred on the screen; boxes show their text as plain text, and break a
// word too long for a line (a path) anywhere rather than cut it off.
class QtDialogHost : public DialogHost {
public:
    std::optional<std::string> openPicture(const FileDialogRequest& request) override;
    std::optional<std::string> savePicture(const FileDialogRequest& request) override;
    ModalResult askQuestion(const std::string& caption, const std::string& text,
                            QuestionButtons buttons) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    void showError(const std::string& caption, const std::string& text) override;
};

} // namespace velmora
