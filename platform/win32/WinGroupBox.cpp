// SPDX-License-Identifier: MIT
#include "vcl/GroupBox.h"

#include "win32/WinControls.h"

#include <commctrl.h>

using namespace vcl::win32;

namespace {

// The standard group box draws its frame and title alone; the form, which
// clips its children, leaves the inside to it. What the group holds lies
// above it, and is not drawn over.
LRESULT CALLBACK groupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_ERASEBKGND)
        if (const TControl* group = controlOf(window)) {
            RECT r;
            GetClientRect(window, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, colorBrush(group->Color()));
            return 1;
        }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, createChild(L"BUTTON", BS_GROUPBOX), TColor::clBtnFace)
{
    SetWindowSubclass(hwnd(this), groupProcedure, 0, 0);
}

void TGroupBox::SetText(const String& Value)
{
    TControl::SetText(Value);
}
