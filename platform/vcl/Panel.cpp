// SPDX-License-Identifier: MIT
// A panel's bevel on every platform; the platform draws it (UpdateFrame).
#include "vcl/Panel.h"

void TPanel::SetBevelOuter(TBevelCut Value)
{
    m_bevelOuter = Value;
    UpdateFrame();
}

void TPanel::SetBevelWidth(int Value)
{
    m_bevelWidth = Value;
    UpdateFrame();
}
