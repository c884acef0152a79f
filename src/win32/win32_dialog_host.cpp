#include "win32/win32_dialog_host.h"

#include "platform/system/wide_text_windows.h"
#include "win32/picture_preview.h"
#include "win32/view_style.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

// Room for any path the system's wide calls take.
constexpr std::size_t kPathRoom = 32768;

// "Bitmaps (*.bmp)|*.bmp" holds description and pattern pairs; the dialog takes them separated
// by NUL characters, with a second NUL at the end.
std::wstring dialogFilter(const std::string& filter) {
    std::wstring pairs = windowText(filter);
    std::replace(pairs.begin(), pairs.end(), L'|', L'\0');
    pairs.push_back(L'\0');
    pairs.push_back(L'\0');
    return pairs;
}

struct DialogStart {
    std::wstring folder; // empty: the dialog's own choice
    std::wstring file;   // preselected; a full path takes the dialog to its own folder
};

DialogStart dialogStart(const FileDialogRequest& request) {
    DialogStart start;
    start.folder = windowText(request.startFolder);
    const std::wstring initial = windowText(request.initialDir);
    if (!initial.empty()) {
        const DWORD attributes = GetFileAttributesW(initial.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            start.folder = initial;
        } else {
            // The stored name is the last file chosen, not a folder.
            const std::size_t separator = initial.find_last_of(L"\\/:");
            if (separator != std::wstring::npos) start.folder = initial.substr(0, separator + 1);
            start.file = separator != std::wstring::npos ? initial.substr(separator + 1) : initial;
        }
    }
    if (!request.fileName.empty()) start.file = windowText(request.fileName);
    return start;
}

std::optional<std::string> runFileDialog(const FileDialogRequest& request, bool save) {
    const std::wstring title = windowText(request.title);
    const std::wstring filter = dialogFilter(request.filter);
    const DialogStart start = dialogStart(request);
    std::vector<wchar_t> chosen(kPathRoom, L'\0');
    std::copy_n(start.file.begin(), std::min(start.file.size(), kPathRoom - 1), chosen.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = start.folder.empty() ? nullptr : start.folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // No read-only box and a resizable dialog; no check that a typed file exists, no question
    // before an existing file is replaced, no extension added. The program's current folder,
    // which holds its data folder, stays where it is.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    PicturePreview preview;
    preview.attach(dialog);
    const BOOL accepted = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!accepted) return std::nullopt;
    return windows::toUtf8(chosen.data());
}

int showBox(const std::string& caption, const std::string& text, UINT type) {
    return MessageBoxW(GetActiveWindow(), windowText(text).c_str(), windowText(caption).c_str(),
                       type | MB_TASKMODAL);
}

} // namespace

std::optional<std::string> Win32DialogHost::openPicture(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<std::string> Win32DialogHost::savePicture(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

ModalResult Win32DialogHost::askQuestion(const std::string& caption, const std::string& text,
                                         QuestionButtons buttons) {
    // "&Yes" is the default button. Esc and the close box answer Cancel where the box has it; a
    // Yes/No box offers no close box, and Esc there answers nothing.
    const UINT buttonSet = buttons == QuestionButtons::YesNoCancel ? MB_YESNOCANCEL : MB_YESNO;
    switch (showBox(caption, text, buttonSet | MB_ICONQUESTION | MB_DEFBUTTON1)) {
    case IDYES: return ModalResult::Yes;
    case IDNO: return ModalResult::No;
    default: return ModalResult::Cancel;
    }
}

void Win32DialogHost::showMessage(const std::string& caption, const std::string& text) {
    showBox(caption, text, MB_OK);
}

void Win32DialogHost::showError(const std::string& caption, const std::string& text) {
    showBox(caption, text, MB_OK | MB_ICONERROR);
}

} // namespace velmora
