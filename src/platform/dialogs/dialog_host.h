#pragma once

#include <optional>
#include <string>

namespace velmora {

// What a file dialog is asked to show.
struct FileDialogRequest {
    std::string title;
    std::string filter;      // "Bitmaps (*.bmp)|*.bmp": description and pattern pairs
    std::string initialDir;  // may name a file rather than a folder
    std::string fileName;    // the dialog's remembered choice from its last use
    std::string startFolder; // where the dialog opens when initialDir is empty ("": its own choice)
};

enum class ModalResult { None, Ok, Cancel, Yes, No };

// The buttons of a question box. With Yes and No alone, Esc and the close box answer No.
enum class QuestionButtons { YesNoCancel, YesNo };

// Everything that puts a dialog or a box in front of the user goes through this interface:
// the Qt front end shows real windows, tests install a scripted host with answers queued in
// advance.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<std::string> openPicture(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> savePicture(const FileDialogRequest& request) = 0;

    // A question box: question icon, "&Yes" (default), "&No" and, with YesNoCancel, "Cancel".
    // Returns the button pressed; Esc and the close box press Cancel, or No where there is none.
    virtual ModalResult askQuestion(const std::string& caption, const std::string& text,
                                    QuestionButtons buttons) = 0;

    // A message box without icon, one "OK" button.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;

    // The error box of the default error report: stop icon, one "OK" button.
    virtual void showError(const std::string& caption, const std::string& text) = 0;
};

} // namespace velmora
