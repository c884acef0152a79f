#pragma once

#include "platform/dialogs/dialog_host.h"

#include <string>

namespace velmora {

// The confirmation box: caption "Confirm", question icon, buttons "&Yes" (default), "&No" and,
// unless only Yes and No are asked for, "Cancel". Returns ModalResult::Yes, No or Cancel; Esc and
// the close box answer Cancel, or No in a box without it.
ModalResult MessageDlg(DialogHost& host, const std::string& text,
                       QuestionButtons buttons = QuestionButtons::YesNoCancel);

// A message box without icon and with one "OK" button; the caption is the application title.
void ShowMessage(DialogHost& host, const std::string& caption, const std::string& text);

} // namespace velmora
