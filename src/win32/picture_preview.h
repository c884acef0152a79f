#pragma once

#include "win32/bitmap_image.h"

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace velmora {

// The preview pane beside a picture file dialog's list: the selected picture scaled to fit and
// its size as "W x H". BMP files are read by the program's own reader, so the pane shows what
// loading will read; anything else, or a file it cannot read, shows "(None)". The pane is a
// dialog template of the program file's resources ("PICTUREPREVIEW") that the system's dialog
// places beside its own controls; attach() sets a dialog up to carry it.
class PicturePreview {
public:
    PicturePreview() = default;
    PicturePreview(const PicturePreview&) = delete;
    PicturePreview& operator=(const PicturePreview&) = delete;

    // Adds the pane and its hook to the dialog's settings; the preview must outlive the dialog.
    void attach(OPENFILENAMEW& dialog);

    void showFile(const std::wstring& fileName);

    [[nodiscard]] const std::wstring& sizeText() const { return sizeText_; }

private:
    static UINT_PTR CALLBACK hook(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    void selectionChanged();
    void drawThumbnail(const DRAWITEMSTRUCT& item) const;

    HWND pane_ = nullptr;
    ScreenBitmap picture_;
    std::wstring sizeText_;
    // What the thumbnail says when it has no picture to show.
    std::wstring refusal_ = L"(None)";
};

} // namespace velmora
