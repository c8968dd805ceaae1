// SPDX-License-Identifier: MIT
#include "vcl/Label.h"

#include "win32/WinControls.h"

using namespace vcl::win32;

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, createChild(L"STATIC", SS_LEFTNOWORDWRAP), TColor::clBtnFace)
{
}

void TLabel::SetText(const String& Value)
{
    TControl::SetText(Value);
    SetFocusControl(m_focusControl);
    Realign();
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The classic faces are Windows' own: a text always measures what it did
    // by design, so there is nothing to fit.
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TLabel::FitText(int, int)
{
}

void TLabel::AutoAdjustSize(int& AWidth, int& AHeight) const
{
    if (!m_autoSize)
        return;
    AWidth = textWidth(Font(), Text());
    AHeight = textHeight(Font());
}

void TLabel::SetAutoSize(bool Value)
{
    m_autoSize = Value;
    Realign();
}

void TLabel::SetFocusControl(TControl* Value)
{
    m_focusControl = Value;
    // Screen readers announce the control by this label's text.
    if (Value)
        setAccessibleName(hwnd(Value), withoutMnemonic(Text()));
}

void TLabel::FontChanged()
{
    Realign();
}
