// SPDX-License-Identifier: MIT
// What a control is on every platform: the font it takes from its parent
// and its colour. What the platform shows of them is its own half
// (ApplyFont, ColorChanged).
#include "vcl/Controls.h"

const TFont& TControl::Font() const
{
    return m_parentFont && m_parent ? m_parent->Font() : m_font;
}

void TControl::SetFont(const TFont& Value)
{
    m_font = Value;
    m_parentFont = false;
    ApplyFont();
}

void TControl::SetParentFont(bool Value)
{
    if (Value == m_parentFont)
        return;
    if (!Value)
        m_font = Font();
    m_parentFont = Value;
    ApplyFont();
}

void TControl::SetColor(TColor Value)
{
    m_color = Value;
    ColorChanged();
}
