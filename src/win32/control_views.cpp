#include "win32/control_views.h"

#include "win32/focus_frame.h"
#include "win32/view_style.h"

#include <algorithm>
#include <string>

namespace velmora {
namespace {

void setText(HWND window, const std::string& text) { SetWindowTextW(window, windowText(text).c_str()); }

} // namespace

LabelView::LabelView(Application& application, Label& label, HWND parent)
    : ControlView(application, label, createChildWindow(L"STATIC", SS_LEFT | SS_NOPREFIX, 0, parent, label)),
      label_(label) {
    showAll();
}

void LabelView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Caption) return;
    setText(window(), label_.caption());
    place();
}

void LabelView::place() {
    // The caption keeps its width where the outline face of a scaled screen is wider than the
    // label, as an auto-sized label grows.
    const SIZE text = textExtent(font(), windowText(label_.caption()));
    const RECT shown = screenRect();
    MoveWindow(window(), shown.left, shown.top, std::max<int>(shown.right - shown.left, text.cx),
               std::max<int>(shown.bottom - shown.top, text.cy), TRUE);
}

ButtonView::ButtonView(Application& application, Button& button, HWND parent)
    : ControlView(application, button, createChildWindow(L"BUTTON", BS_PUSHBUTTON, 0, parent, button)),
      button_(button) {
    attach(window());
    showAll();
}

LRESULT ButtonView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = defaultMessage(window, message, wParam, lParam);
    // After the button's own handling, which the dialog keys' defaults may have changed too.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        SendMessageW(window, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    return result;
}

std::optional<LRESULT> ButtonView::notification(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        dispatch([this] { button_.userClick(); });
        return 0;
    }
    return ControlView::notification(message, wParam, lParam);
}

void ButtonView::pressEnter() {
    dispatch([this] { button_.userClick(); });
}

void ButtonView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(window(), button_.caption());
}

EditView::EditView(Application& application, Edit& edit, HWND parent)
    : ControlView(
          application, edit,
          createChildWindow(L"EDIT", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, parent, edit)),
      edit_(edit) {
    showAll();
}

void EditView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Text) return;
    setText(window(), edit_.text());
    // A long path shows its beginning, as the edit shows any new text.
    SendMessageW(window(), EM_SETSEL, 0, 0);
    SendMessageW(window(), EM_SCROLLCARET, 0, 0);
}

namespace {

DWORD memoStyle(const Memo& memo) {
    DWORD style = ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL;
    if (memo.readOnly()) style |= ES_READONLY;
    if (memo.verticalScrollBar()) style |= WS_VSCROLL;
    if (!memo.wordWrap()) style |= ES_AUTOHSCROLL | WS_HSCROLL;
    return style;
}

} // namespace

MemoView::MemoView(Application& application, Memo& memo, HWND parent)
    : ControlView(
          application, memo,
          createChildWindow(L"EDIT", memoStyle(memo), memo.bordered() ? WS_EX_CLIENTEDGE : 0, parent, memo)),
      memo_(memo) {
    attach(window());
    showAll();
}

LRESULT MemoView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool enterOrEscape = wParam == VK_RETURN || wParam == VK_ESCAPE;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && enterOrEscape) return 0;
    if (message == WM_CHAR && (wParam == L'\r' || wParam == 0x1B)) return 0;
    return defaultMessage(window, message, wParam, lParam);
}

void MemoView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Lines) return;
    std::string text;
    for (std::size_t i = 0; i < memo_.lines().size(); ++i) {
        if (i > 0) text += "\r\n";
        text += memo_.lines()[i];
    }
    setText(window(), text);
}

PanelView::PanelView(Application& application, velmora::Panel& panel, HWND parent)
    : ControlView(application, panel,
                  createChildWindow(windowClass(WindowKind::Panel), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                                    parent, panel)),
      panel_(panel) {
    attach(window());
    showAll();
}

LRESULT PanelView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(window); return 0;
    case WM_NEXTDLGCTL: moveFocusInTabOrder(window, wParam, lParam); return 0;
    // Only the program closes windows; a page is never closed on its own.
    case WM_CLOSE: return 0;
    default: break;
    }
    // The colour requests and notifications of the page's controls reach the panel first.
    if (const auto forwarded = forwardToChildView(message, wParam, lParam)) return *forwarded;
    return defaultMessage(window, message, wParam, lParam);
}

void PanelView::paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const GdiObject<HBRUSH> brush(CreateSolidBrush(win32Colour(panel_.colour())));
    FillRect(dc, &client, brush.get());
    DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
    drawFocusFrame(window, dc);
    EndPaint(window, &paint);
}

CheckBoxView::CheckBoxView(Application& application, CheckBox& checkBox, HWND parent)
    : ControlView(application, checkBox, createChildWindow(L"BUTTON", BS_CHECKBOX, 0, parent, checkBox)),
      checkBox_(checkBox) {
    showAll();
}

std::optional<LRESULT> CheckBoxView::notification(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        dispatch([this] { checkBox_.userToggle(); });
        // The control has the last word on the tick.
        SendMessageW(window(), BM_SETCHECK, checkBox_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
    }
    return ControlView::notification(message, wParam, lParam);
}

void CheckBoxView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(window(), checkBox_.caption());
    if (property == ControlProperty::Checked)
        SendMessageW(window(), BM_SETCHECK, checkBox_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

RadioButtonView::RadioButtonView(Application& application, RadioButton& radioButton, HWND parent)
    : ControlView(application, radioButton,
                  createChildWindow(L"BUTTON", BS_RADIOBUTTON, 0, parent, radioButton)),
      radioButton_(radioButton) {
    showAll();
}

std::optional<LRESULT> RadioButtonView::notification(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        dispatch([this] { radioButton_.userClick(); });
        SendMessageW(window(), BM_SETCHECK, radioButton_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
    }
    return ControlView::notification(message, wParam, lParam);
}

void RadioButtonView::showProperty(ControlProperty property) {
    if (property == ControlProperty::Caption) setText(window(), radioButton_.caption());
    if (property == ControlProperty::Checked)
        SendMessageW(window(), BM_SETCHECK, radioButton_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

ScrollBarView::ScrollBarView(Application& application, ScrollBar& scrollBar, HWND parent)
    : ControlView(application, scrollBar, createChildWindow(L"SCROLLBAR", SBS_HORZ, 0, parent, scrollBar)),
      scrollBar_(scrollBar) {
    showAll();
}

std::optional<LRESULT> ScrollBarView::notification(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_HSCROLL) return ControlView::notification(message, wParam, lParam);
    userScroll(LOWORD(wParam));
    // The scroll bar has already moved its thumb by its own rule; the control decides where it stays.
    showProperty(ControlProperty::Position);
    return 0;
}

void ScrollBarView::userScroll(int request) {
    switch (request) {
    case SB_LINELEFT: dispatch([this] { scrollBar_.userLineLeft(); }); break;
    case SB_LINERIGHT: dispatch([this] { scrollBar_.userLineRight(); }); break;
    case SB_PAGELEFT: dispatch([this] { scrollBar_.userPageLeft(); }); break;
    case SB_PAGERIGHT: dispatch([this] { scrollBar_.userPageRight(); }); break;
    case SB_LEFT: dispatch([this] { scrollBar_.userHome(); }); break;
    case SB_RIGHT: dispatch([this] { scrollBar_.userEnd(); }); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit track position, not the 16-bit one the notification carries.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(window(), SB_CTL, &info);
        const int dragged = info.nTrackPos;
        dispatch([this, dragged] { scrollBar_.userDragThumb(dragged); });
        break;
    }
    default: break;
    }
}

void ScrollBarView::showProperty(ControlProperty property) {
    if (property != ControlProperty::Position) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = scrollBar_.min();
    info.nMax = scrollBar_.max();
    info.nPage = static_cast<UINT>(scrollBar_.pageSize());
    info.nPos = scrollBar_.position();
    // Painted with the next repaint, not at once: while a thumb is dragged, the steps that arrive
    // before the next repaint cost one paint, not one each.
    SetScrollInfo(window(), SB_CTL, &info, FALSE);
    InvalidateRect(window(), nullptr, FALSE);
}

ImageView::ImageView(Application& application, Image& image, HWND parent)
    : ControlView(application, image, createChildWindow(windowClass(WindowKind::Image), 0, 0, parent, image)),
      image_(image) {
    attach(window());
    showAll();
}

LRESULT ImageView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(window); return 0;
    default: return defaultMessage(window, message, wParam, lParam);
    }
}

void ImageView::showProperty(ControlProperty property) {
    // A repaint asked for at once may follow pixels written through scan lines, which send no
    // notification: both take the picture anew.
    if (property != ControlProperty::Picture && property != ControlProperty::RepaintNow) return;
    const Bitmap* bitmap = image_.picture().bitmapIfAny();
    if (bitmap != nullptr)
        copyToScreenBitmap(*bitmap, picture_);
    else
        picture_.resize(0, 0);
    InvalidateRect(window(), nullptr, FALSE);
    if (property == ControlProperty::RepaintNow) UpdateWindow(window());
}

void ImageView::paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const Control* around = image_.parent();
    const GdiObject<HBRUSH> brush(
        CreateSolidBrush(win32Colour(around != nullptr ? around->colour() : image_.colour())));
    FillRect(dc, &client, brush.get());
    if (!picture_.empty()) {
        const bool fills = image_.stretch() && !image_.autoSize();
        const int width = fills ? client.right : scale().toScreen(picture_.width());
        const int height = fills ? client.bottom : scale().toScreen(picture_.height());
        // Whole picture pixels, never blended, on a scaled screen.
        SetStretchBltMode(dc, COLORONCOLOR);
        const int left = image_.center() ? (client.right - width) / 2 : 0;
        const int top = image_.center() ? (client.bottom - height) / 2 : 0;
        StretchBlt(dc, left, top, width, height, picture_.dc(), 0, 0, picture_.width(), picture_.height(),
                   SRCCOPY);
    }
    EndPaint(window, &paint);
}

void moveFocusInTabOrder(HWND anyChild, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) != 0) {
        SetFocus(reinterpret_cast<HWND>(wParam));
        return;
    }
    const HWND root = GetAncestor(anyChild, GA_ROOT);
    const HWND next = GetNextDlgTabItem(root, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (next != nullptr) SetFocus(next);
}

} // namespace velmora
