// SPDX-License-Identifier: MIT
// The message dialog: a dialog of our own rather than a message box, whose
// buttons speak the language of Windows, since the program speaks German
// whatever that language is.

#include "vcl/Dialogs.h"

#include "win32/WinGraphics.h"

#include <algorithm>
#include <vector>

using namespace vcl::win32;

namespace {

// Shows a modal message with one to four German-captioned buttons and gives back the result of the
// one chosen. MessageDlg gathers text, type and buttons in a Dialog on its own stack and opens an
// empty dialog template with a pointer to it. On WM_INITDIALOG the procedure stores that pointer
// in the window, sets the title and has layOut create and place the controls. A later WM_COMMAND
// finds the pointer again, turns the control id into a result and ends the dialog, which lets
// MessageDlg return.
struct ButtonKind
{
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};

// The order here is the order on screen, from left to right, whatever order the caller names the
// buttons in; the leftmost one shown is also the default. An ampersand marks the letter for the
// Alt key.
const ButtonKind buttonKinds[] = {
    {mbYes, "&Ja", mrYes},
    {mbNo, "&Nein", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Abbrechen", mrCancel},
};

// The strings go through wide(), which decodes UTF-8, so the umlaut needs this source compiled
// with UTF-8 literals.
const char* title(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return "Warnung";
    case mtError: return "Fehler";
    case mtInformation: return "Informationen";
    case mtConfirmation: return "Bestätigen";
    }
    return "";
}

LPCWSTR icon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return MAKEINTRESOURCEW(32515); // IDI_WARNING
    case mtError: return MAKEINTRESOURCEW(32513); // IDI_ERROR
    case mtInformation: return MAKEINTRESOURCEW(32516); // IDI_INFORMATION
    case mtConfirmation: return MAKEINTRESOURCEW(32514); // IDI_QUESTION
    }
    return nullptr;
}

// What one open dialog needs. It must outlive the window, which holds only a pointer to it; the
// buttons in turn point into the constant table.
struct Dialog
{
    String text;
    TMsgDlgType type;
    std::vector<const ButtonKind*> buttons;
    int cancelResult;
};

// Button i has the id 100 + i, clear of IDOK (1) and IDCANCEL (2), which the dialog manager sends
// by itself.
constexpr int firstButtonId = 100;

// Laid out in pixels of the window's resolution: icon and text side by
// side, the buttons centred below; the whole centred on the screen.
void layOut(HWND dialog, const Dialog& d)
{
    const UINT dpi = windowDpi(dialog);
    // MulDiv rounds to the nearest pixel: at 144 dpi, px(16) is 24 and px(11), 16.5 exactly,
    // becomes 17.
    auto px = [dpi](int value) { return MulDiv(value, int(dpi), 96); };
    TFont font;
    font.PixelHeight = px(11);
    HFONT hfont = fontHandle(font);

    const int iconSize = GetSystemMetrics(SM_CXICON);
    HWND iconWindow = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, px(16), px(16), iconSize,
                                      iconSize, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(iconWindow, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon(d.type))), 0);

    // The text breaks at each carriage return; a line wider than half the
    // screen wraps at word boundaries.
    String lines;
    for (char c : d.text)
        lines += c == '\r' ? String("\r\n") : String(1, c);
    const std::wstring text = wide(lines);
    HDC dc = GetDC(dialog);
    // Measured in the very font the label gets below, or its rectangle would not fit the text. The
    // old font goes back before the DC is released, as hfont is shared through the cache.
    HGDIOBJ old = SelectObject(dc, hfont);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    const int limit = GetSystemMetrics(SM_CXSCREEN) / 2;
    // The first pass breaks only at line ends and yields the natural width. If that is too wide,
    // the second pass starts from the fixed width and finds the height of the wrapped text.
    if (measured.right > limit) {
        measured = {0, 0, limit, 0};
        DrawTextW(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const int textLeft = px(16) + iconSize + px(16);
    const int textTop = px(16);
    HWND label =
        CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft, textTop,
                        measured.right, measured.bottom, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);

    const int buttonWidth = px(75), buttonHeight = px(23), gap = px(8);
    const int contentWidth = std::max(textLeft + int(measured.right) + px(16), px(16) * 2 + iconSize);
    const int buttonsWidth = int(d.buttons.size()) * buttonWidth + int(d.buttons.size() - 1) * gap;
    // At 96 dpi with a 32-pixel icon, a text 100 wide needs 64 + 100 + 16 = 180, while two buttons
    // need 2 * 75 + 8 = 158 plus margins of 32. The client area is then 190 wide and the first
    // button starts at 16.
    const int clientWidth = std::max(contentWidth, buttonsWidth + px(32));
    const int buttonTop = std::max(textTop + int(measured.bottom), px(16) + iconSize) + px(16);
    int x = (clientWidth - buttonsWidth) / 2;
    HWND first = nullptr;
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        // Only the first button opens a group, so the arrow keys move among all the buttons.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        HWND button = CreateWindowExW(
            0, L"BUTTON", wide(d.buttons[i]->caption).c_str(), style, x, buttonTop, buttonWidth, buttonHeight, dialog,
            reinterpret_cast<HMENU>(INT_PTR(firstButtonId + int(i))), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
        if (!first)
            first = button;
        x += buttonWidth + gap;
    }
    SendMessageW(dialog, DM_SETDEFID, firstButtonId, 0);

    // So far the sizes are of the client area; this adds caption and border. The left and top
    // edges come out negative, hence the differences below.
    RECT frame{0, 0, clientWidth, buttonTop + buttonHeight + px(16)};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // For a popup, GetParent gives the owner, so the dialog opens on the owner's screen; without
    // an owner it is the primary one.
    GetMonitorInfoW(MonitorFromWindow(GetParent(dialog), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    SetWindowPos(dialog, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, width, height, SWP_NOZORDER);
    SetFocus(first);
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* d = reinterpret_cast<const Dialog*>(lParam);
        // Stored before the controls exist, so that each WM_COMMAND finds it. Messages that arrive
        // before WM_INITDIALOG fall through to the default and don't need it.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(title(d->type)).c_str());
        layOut(dialog, *d);
        return FALSE; // the focus is set
    }
    case WM_COMMAND: {
        const auto* d = reinterpret_cast<const Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        const int id = LOWORD(wParam);
        // Esc and the close box give what the one button gives, or Cancel.
        if (id == IDCANCEL) {
            EndDialog(dialog, d->cancelResult);
            return TRUE;
        }
        // The dialog manager sends IDOK for Enter when it finds no default button; the first
        // button answers for it.
        if (id == IDOK) {
            EndDialog(dialog, d->buttons.front()->result);
            return TRUE;
        }
        const int index = id - firstButtonId;
        if (index >= 0 && index < int(d->buttons.size())) {
            EndDialog(dialog, d->buttons[size_t(index)]->result);
            return TRUE;
        }
        break;
    }
    default: break;
    }
    return FALSE;
}

} // namespace

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    Dialog d{Msg, DlgType, {}, mrCancel};
    std::vector<TMsgDlgBtn> wanted(Buttons);
    if (wanted.empty())
        wanted.push_back(mbOK);
    // Walking the table rather than the request sorts the buttons and drops duplicates: a request
    // for No and Yes shows Yes, then No.
    for (const ButtonKind& b : buttonKinds)
        if (std::find(wanted.begin(), wanted.end(), b.button) != wanted.end())
            d.buttons.push_back(&b);
    if (d.buttons.size() == 1)
        d.cancelResult = d.buttons.front()->result;

    // An empty template: the controls are made as the dialog opens, in the
    // sizes its text measures.
    struct alignas(4) Template
    {
        // Windows wants the header aligned to four bytes and directly followed by these three
        // words. Zeros mean no menu, the standard dialog class and no title, and a count of no
        // controls in the header. Without DS_SETFONT in the style, no font data follows.
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } dialogTemplate{};
    dialogTemplate.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    // The owner is disabled while the dialog is open. It is null if no window of this thread is
    // active.
    HWND owner = GetActiveWindow();
    return int(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header, owner, procedure,
                                       reinterpret_cast<LPARAM>(&d)));
}
