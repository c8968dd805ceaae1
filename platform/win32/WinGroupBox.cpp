// SPDX-License-Identifier: MIT
#include "vcl/GroupBox.h"

#include "win32/WinControls.h"

using namespace vcl::win32;

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, createChild(L"BUTTON", BS_GROUPBOX), TColor::clBtnFace)
{
}

void TGroupBox::SetText(const String& Value)
{
    TControl::SetText(Value);
}
