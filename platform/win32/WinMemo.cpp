// SPDX-License-Identifier: MIT
#include "vcl/Memo.h"

#include "win32/WinControls.h"

using namespace vcl::win32;

TMemo::TMemo(TComponent* AOwner)
    // Wrapped at the right edge, without scroll bars.
    : TControl(AOwner, createChild(L"EDIT", WS_TABSTOP | ES_MULTILINE, WS_EX_CLIENTEDGE), TColor::clWindow)
{
}

void TMemo::SetLines(const std::vector<String>& Value)
{
    m_lines = Value;
    String text;
    for (size_t i = 0; i < m_lines.size(); ++i)
        text += (i ? "\r\n" : "") + m_lines[i];
    SetWindowTextW(hwnd(this), wide(text).c_str());
}

bool TMemo::ReadOnly() const
{
    return (GetWindowLongPtrW(hwnd(this), GWL_STYLE) & ES_READONLY) != 0;
}

void TMemo::SetReadOnly(bool Value)
{
    // Read-only still shows the caret and lets the user select and copy.
    SendMessageW(hwnd(this), EM_SETREADONLY, Value, 0);
}
