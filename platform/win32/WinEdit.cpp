// SPDX-License-Identifier: MIT
#include "vcl/Edit.h"

#include "win32/WinControls.h"

using namespace vcl::win32;

namespace {

// Room around the text: a two-pixel sunken border and a two-pixel margin on
// each side.
constexpr int autoSizeExtra = 8;

} // namespace

TEdit::TEdit(TComponent* AOwner)
    : TControl(AOwner, createChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE), TColor::clWindow)
{
}

String TEdit::Text() const
{
    return windowText(hwnd(this));
}

void TEdit::SetText(const String& Value)
{
    const bool changed = Value != Text();
    TControl::SetText(Value);
    // A read-only field shows what the program worked out: said as it
    // appears, by the field's name and its new value.
    if (changed && ReadOnly())
        announce(hwnd(this), accessibleName(hwnd(this)) + ' ' + (Value.empty() ? "leer" : Value));
}

void TEdit::AutoAdjustSize(int&, int& AHeight) const
{
    if (m_autoSize)
        AHeight = textHeight(Font()) + autoSizeExtra;
}

bool TEdit::ReadOnly() const
{
    return (GetWindowLongPtrW(hwnd(this), GWL_STYLE) & ES_READONLY) != 0;
}

void TEdit::SetReadOnly(bool Value)
{
    SendMessageW(hwnd(this), EM_SETREADONLY, Value, 0);
}

void TEdit::SetAutoSize(bool Value)
{
    m_autoSize = Value;
    Realign();
}

void TEdit::FontChanged()
{
    Realign();
}
