#include "win32/picture_preview.h"

#include "platform/graphics/preview_picture.h"
#include "platform/system/wide_text_windows.h"

namespace velmora {
namespace {

// The pane's controls, as the resource script numbers them.
constexpr int kSizeLabel = 1101;
constexpr int kThumbnail = 1102;

} // namespace

void PicturePreview::attach(OPENFILENAMEW& dialog) {
    dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpTemplateName = L"PICTUREPREVIEW";
    dialog.lpfnHook = &hook;
    dialog.lCustData = reinterpret_cast<LPARAM>(this);
}

UINT_PTR CALLBACK PicturePreview::hook(HWND pane, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* preview =
            reinterpret_cast<PicturePreview*>(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
        SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(preview));
        preview->pane_ = pane;
        preview->showFile({});
        return 0;
    }
    auto* preview = reinterpret_cast<PicturePreview*>(GetWindowLongPtrW(pane, GWLP_USERDATA));
    if (preview == nullptr) return 0;
    if (message == WM_NOTIFY && reinterpret_cast<const OFNOTIFYW*>(lParam)->hdr.code == CDN_SELCHANGE) {
        preview->selectionChanged();
        return 0;
    }
    if (message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID == kThumbnail) {
        preview->drawThumbnail(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return 0;
}

void PicturePreview::selectionChanged() {
    wchar_t path[MAX_PATH * 4] = {};
    // The pane is a child of the system's dialog, which knows the selected file.
    const LRESULT length = SendMessageW(GetParent(pane_), CDM_GETFILEPATH,
                                        static_cast<WPARAM>(std::size(path)), reinterpret_cast<LPARAM>(path));
    showFile(length > 0 ? std::wstring(path) : std::wstring());
}

void PicturePreview::showFile(const std::wstring& fileName) {
    picture_.resize(0, 0);
    sizeText_.clear();
    refusal_ = L"(None)";
    const PreviewPicture preview = readPreviewPicture(windows::toUtf8(fileName));
    if (preview.outcome == PreviewPicture::Outcome::TooLarge) refusal_ = L"(Too large to preview)";
    if (preview.outcome == PreviewPicture::Outcome::Shown) {
        copyToScreenBitmap(preview.bitmap, picture_);
        if (!picture_.empty())
            sizeText_ =
                std::to_wstring(preview.bitmap.width()) + L" x " + std::to_wstring(preview.bitmap.height());
    }
    if (pane_ == nullptr) return;
    SetDlgItemTextW(pane_, kSizeLabel, sizeText_.c_str());
    InvalidateRect(GetDlgItem(pane_, kThumbnail), nullptr, TRUE);
}

void PicturePreview::drawThumbnail(const DRAWITEMSTRUCT& item) const {
    const RECT& area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    const int roomWidth = area.right - area.left;
    const int roomHeight = area.bottom - area.top;
    if (picture_.empty()) {
        RECT text = area;
        SetBkMode(item.hDC, TRANSPARENT);
        DrawTextW(item.hDC, refusal_.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // Scaled down to fit, proportions kept; a small picture keeps its size.
    int width = picture_.width();
    int height = picture_.height();
    if (width > roomWidth || height > roomHeight) {
        if (static_cast<long long>(width) * roomHeight > static_cast<long long>(height) * roomWidth) {
            height = static_cast<int>(static_cast<long long>(height) * roomWidth / width);
            width = roomWidth;
        } else {
            width = static_cast<int>(static_cast<long long>(width) * roomHeight / height);
            height = roomHeight;
        }
    }
    SetStretchBltMode(item.hDC, HALFTONE);
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, area.left + (roomWidth - width) / 2, area.top + (roomHeight - height) / 2, width,
               height, picture_.dc(), 0, 0, picture_.width(), picture_.height(), SRCCOPY);
}

} // namespace velmora
