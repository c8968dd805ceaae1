// SPDX-License-Identifier: MIT
#include "vcl/Controls.h"

#include "win32/WinControls.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

HWND parking()
{
    static HWND window =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return window;
}

// A form's window is a top-level one; every control's is a child.
bool isForm(const TControl* control)
{
    return control && !(GetWindowLongPtrW(hwnd(control), GWL_STYLE) & WS_CHILD);
}

// The form a control sits on, or nullptr.
const TControl* formOf(const TControl* control)
{
    while (control && control->Parent())
        control = control->Parent();
    return isForm(control) ? control : nullptr;
}

} // namespace

TControl* controlOf(HWND window)
{
    return window ? reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

HWND createChild(const wchar_t* className, DWORD style, DWORD exStyle)
{
    return CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parking(), nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

POINT formPlace(const TControl* control)
{
    POINT place{0, 0};
    for (const TControl* c = control; c && c->Parent(); c = c->Parent()) {
        place.x += c->Left();
        place.y += c->Top();
    }
    return place;
}

} // namespace vcl::win32

using namespace vcl::win32;

TControl::TControl(TComponent* AOwner, TNativeHandle AHandle, TColor AColor)
    : TComponent(AOwner)
    , m_handle(AHandle)
    , m_color(AColor)
{
    SetWindowLongPtrW(hwnd(this), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TControl::~TControl()
{
    Unlink();
    // A form's window takes its children's along; theirs are gone then.
    HWND window = hwnd(this);
    if (window && IsWindow(window) && controlOf(window) == this) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void TControl::ParentChanged()
{
    if (const TControl* form = formOf(this); form && form != this) {
        ::SetParent(hwnd(this), hwnd(form));
        Realign();
        ShowWindow(hwnd(this), SW_SHOWNA);
    }
}

void TControl::BoundsChanged()
{
    if (isForm(this)) {
        // The stated size is the client area's; the window is that and its
        // frame, as the window's resolution draws it.
        HWND window = hwnd(this);
        RECT frame{0, 0, m_width, m_height};
        const DWORD style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE));
        using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
        static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
        if (adjustForDpi)
            adjustForDpi(&frame, style, FALSE, exStyle, windowDpi(window));
        else
            AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!m_parent)
        return;
    // Every control is a child of the form's window: the children of this
    // one move with it.
    std::vector<TControl*> moved{this};
    for (size_t i = 0; i < moved.size(); ++i) {
        const TControl* c = moved[i];
        const POINT place = formPlace(c);
        SetWindowPos(hwnd(c), nullptr, place.x, place.y, c->m_width, c->m_height, SWP_NOZORDER | SWP_NOACTIVATE);
        // One at a time: GCC 14 takes a range insert into the vector being
        // read for an overflow (-Wstringop-overflow).
        for (TControl* child : c->m_controls)
            moved.push_back(child);
    }
}

void TControl::SetText(const String& Value)
{
    m_text = Value;
    SetWindowTextW(hwnd(this), wide(Value).c_str());
}

void TControl::ApplyFont()
{
    const TFont& font = Font();
    if (!m_applied || !(*m_applied == font)) {
        m_applied = font;
        HWND window = hwnd(this);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle(font)), TRUE);
        // A new font gives an edit margins from the face's own widths, wider
        // than the two pixels a side the designed sizes leave: a memo's
        // longest line would wrap.
        wchar_t className[8] = {};
        if (GetClassNameW(window, className, 8) && lstrcmpiW(className, L"Edit") == 0) {
            const WORD margin = WORD(MulDiv(2, int(windowDpi(window)), 96));
            SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        }
        FontChanged();
    }
    for (TControl* child : m_controls)
        if (child->m_parentFont)
            child->ApplyFont();
}

void TControl::FontChanged()
{
    Realign();
}

void TControl::ColorChanged()
{
    InvalidateRect(hwnd(this), nullptr, TRUE);
}

bool TControl::Focused() const
{
    return m_handle && GetFocus() == hwnd(this);
}

void TControl::SetFocus()
{
    ::SetFocus(hwnd(this));
}
