#include "win32/spin_edit_view.h"

#include "win32/view_style.h"

#include <commctrl.h>

#include <string>

namespace velmora {
namespace {

// The field holds single-byte characters, so edit positions and control positions agree; any
// other character arrives as "?", which the control's reading rule refuses like any letter.
std::string controlText(const std::wstring& text) {
    std::string result;
    for (const wchar_t character : text) result += character < 0x80 ? static_cast<char>(character) : '?';
    return result;
}

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool isKeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Messages after which the caret or the selection may have moved by the edit's own doing.
bool movesCaret(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: return true;
    default: return false;
    }
}

enum MenuCommand : UINT_PTR { kCut = 1, kCopy, kPaste, kDelete, kSelectAll };

} // namespace

SpinEditView::SpinEditView(Application& application, SpinEdit& spinEdit, HWND parent)
    : ControlView(application, spinEdit,
                  createChildWindow(L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, spinEdit)),
      spinEdit_(spinEdit), arrows_(CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | UDS_ALIGNRIGHT, 0, 0, 0,
                                                   0, parent, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    adopt(arrows_.get());
    // The arrows' own position never moves (each step is called off), so it rests inside a range
    // that runs upwards: the up arrow then always asks for +1, never for the default range's -1,
    // and no end of the range ever silences them.
    SendMessageW(arrows_.get(), UDM_SETRANGE32, 0, 2);
    SendMessageW(arrows_.get(), UDM_SETPOS32, 0, 1);
    attach(window());
    showAll();
}

void SpinEditView::place() {
    // The field takes the layout's bounds; the arrows attach to it as its buddy, inside its right
    // edge over its frame, and the field gives up their width. With the edit as their buddy, a
    // click on the arrows leaves the keyboard focus in the edit.
    ControlView::place();
    SendMessageW(arrows_.get(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(window()), 0);
}

void SpinEditView::showProperty(ControlProperty property) {
    switch (property) {
    case ControlProperty::Text:
        SetWindowTextW(window(), windowText(spinEdit_.text()).c_str());
        showSelection();
        break;
    case ControlProperty::Selection: showSelection(); break;
    default: break;
    }
}

void SpinEditView::showSelection() {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int wantedStart = spinEdit_.selectionStart();
    const int wantedEnd = wantedStart + spinEdit_.selectionLength();
    if (static_cast<int>(start) == wantedStart && static_cast<int>(end) == wantedEnd) return;
    SendMessageW(window(), EM_SETSEL, static_cast<WPARAM>(wantedStart), static_cast<LPARAM>(wantedEnd));
}

void SpinEditView::reportSelection() {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int selectionStart = static_cast<int>(start);
    const int selectionLength = static_cast<int>(end - start);
    if (selectionStart == spinEdit_.selectionStart() && selectionLength == spinEdit_.selectionLength())
        return;
    dispatch(
        [this, selectionStart, selectionLength] { spinEdit_.userSelect(selectionStart, selectionLength); });
}

std::optional<LRESULT> SpinEditView::notification(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        const bool up = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta > 0;
        if (GetFocus() != window()) SetFocus(window());
        if (up)
            dispatch([this] { spinEdit_.userStepUp(); });
        else
            dispatch([this] { spinEdit_.userStepDown(); });
        // The arrows keep no value of their own: the control's text is the value.
        return TRUE;
    }
    // The edit reports its own text changes; the control reported them already.
    if (message == WM_COMMAND) return 0;
    return ControlView::notification(message, wParam, lParam);
}

LRESULT SpinEditView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<LRESULT> handled;
    switch (message) {
    case WM_KEYDOWN: handled = keyDown(wParam); break;
    case WM_CHAR: handled = character(wParam); break;
    case WM_PASTE: paste(); return 0;
    case WM_CUT: cut(); return 0;
    case WM_CLEAR: dispatch([this] { spinEdit_.userDelete(); }); return 0;
    case WM_UNDO:
    case EM_UNDO: return 0; // the control keeps no history
    case WM_CONTEXTMENU: showContextMenu(lParam); return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return 0;
    case WM_KILLFOCUS: {
        const LRESULT result = defaultMessage(window, message, wParam, lParam);
        // Leaving the field for another control of the window; its own arrows, a box coming up
        // or another program taking the keyboard do not leave it.
        const auto newFocus = reinterpret_cast<HWND>(wParam);
        if (newFocus != nullptr && ControlView::of(newFocus) != this &&
            GetAncestor(newFocus, GA_ROOT) == GetAncestor(window, GA_ROOT))
            dispatch([this] { spinEdit_.userLeave(); });
        return result;
    }
    default: break;
    }
    if (handled) return *handled;
    const LRESULT result = defaultMessage(window, message, wParam, lParam);
    if (movesCaret(message) && GetFocus() == window) reportSelection();
    return result;
}

std::optional<LRESULT> SpinEditView::keyDown(WPARAM key) {
    const bool shift = isKeyHeld(VK_SHIFT);
    switch (key) {
    case VK_UP: dispatch([this] { spinEdit_.userKey(Key::Up); }); return 0;
    case VK_DOWN: dispatch([this] { spinEdit_.userKey(Key::Down); }); return 0;
    case VK_BACK: dispatch([this] { spinEdit_.userKey(Key::Backspace); }); return 0;
    case VK_DELETE:
        if (shift)
            cut();
        else
            dispatch([this] { spinEdit_.userKey(Key::Delete); });
        return 0;
    case VK_INSERT:
        if (shift) {
            paste();
            return 0;
        }
        return std::nullopt; // Ctrl+Insert copies: the edit's own
    default: break;
    }
    return std::nullopt;
}

std::optional<LRESULT> SpinEditView::character(WPARAM character) {
    switch (character) {
    case 0x03: return std::nullopt; // Ctrl+C copies: the edit's own
    case 0x01:                      // Ctrl+A selects all
        dispatch([this] { spinEdit_.userSelectAll(); });
        return 0;
    case 0x16: paste(); return 0; // Ctrl+V
    case 0x18: cut(); return 0;   // Ctrl+X
    default: break;
    }
    // Enter, Esc, Backspace (done on its key) and every other control character do nothing here.
    if (character < 0x20 || character == 0x7F) return 0;
    if (character < 0x80) {
        const char typed = static_cast<char>(character);
        dispatch([this, typed] { spinEdit_.userType(typed); });
    }
    return 0;
}

void SpinEditView::paste() {
    const std::string pasted = controlText(clipboardText(window()));
    dispatch([this, &pasted] { spinEdit_.userPaste(pasted); });
}

void SpinEditView::cut() {
    if (spinEdit_.selectionLength() == 0) return;
    defaultMessage(window(), WM_COPY, 0, 0);
    dispatch([this] { spinEdit_.userDelete(); });
}

void SpinEditView::showContextMenu(LPARAM where) {
    POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        // From the keyboard: below the field's top-left corner.
        point = {0, 0};
        ClientToScreen(window(), &point);
    }
    if (GetFocus() != window()) SetFocus(window());
    const bool selected = spinEdit_.selectionLength() > 0;
    const auto flags = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, flags(selected), kCut, L"Cu&t");
    AppendMenuW(menu, flags(selected), kCopy, L"&Copy");
    AppendMenuW(menu, flags(IsClipboardFormatAvailable(CF_UNICODETEXT) != 0), kPaste, L"&Paste");
    AppendMenuW(menu, flags(selected), kDelete, L"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, flags(!spinEdit_.text().empty()), kSelectAll, L"Select &All");
    const auto chosen = static_cast<UINT_PTR>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window(), nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case kCut: cut(); break;
    case kCopy: defaultMessage(window(), WM_COPY, 0, 0); break;
    case kPaste: paste(); break;
    case kDelete: dispatch([this] { spinEdit_.userDelete(); }); break;
    case kSelectAll: dispatch([this] { spinEdit_.userSelectAll(); }); break;
    default: break;
    }
}

} // namespace velmora
