// SPDX-License-Identifier: MIT
// What a control is on every platform: its parent and children, its
// bounds, the font it takes from its parent and its colour. What the
// platform shows of them is its own half (ParentChanged, BoundsChanged,
// ApplyFont, ColorChanged).
#include "vcl/Controls.h"

#include <algorithm>

namespace {

void forget(std::vector<TControl*>& controls, const TControl* control)
{
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

} // namespace

void TControl::Unlink()
{
    for (TControl* child : m_controls)
        child->m_parent = nullptr;
    if (m_parent)
        forget(m_parent->m_controls, this);
}

void TControl::SetParent(TControl* AParent)
{
    if (AParent == m_parent)
        return;
    if (m_parent)
        forget(m_parent->m_controls, this);
    m_parent = AParent;
    if (m_parent)
        m_parent->m_controls.push_back(this);
    ParentChanged();
    if (m_parentFont)
        ApplyFont();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    m_left = ALeft;
    m_top = ATop;
    m_statedWidth = AWidth;
    m_statedHeight = AHeight;
    AutoAdjustSize(AWidth, AHeight);
    m_width = std::max(0, AWidth);
    m_height = std::max(0, AHeight);
    BoundsChanged();
}

void TControl::AutoAdjustSize(int&, int&) const
{
}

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
