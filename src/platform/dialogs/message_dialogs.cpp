#include "platform/dialogs/message_dialogs.h"

namespace velmora {

ModalResult MessageDlg(DialogHost& host, const std::string& text, QuestionButtons buttons) {
    return host.askQuestion("Confirm", text, buttons);
}

void ShowMessage(DialogHost& host, const std::string& caption, const std::string& text) {
    host.showMessage(caption, text);
}

} // namespace velmora
