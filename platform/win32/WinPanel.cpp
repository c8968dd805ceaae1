// SPDX-License-Identifier: MIT
#include "vcl/Panel.h"

#include "win32/WinControls.h"

using namespace vcl::win32;

namespace {

// A raised area with its caption centred, drawn as the standard panel is:
// there is no standard class for it, so a STATIC draws it through its form.
void drawPanel(TControl& control, const DRAWITEMSTRUCT& item)
{
    auto& panel = static_cast<TPanel&>(control);
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, colorBrush(panel.Color()));
    const UINT edge = panel.BevelOuter() == TBevelCut::bvRaised ? BDR_RAISEDINNER
        : panel.BevelOuter() == TBevelCut::bvLowered            ? BDR_SUNKENINNER
                                                                : 0;
    for (int i = 0; edge && i < panel.BevelWidth(); ++i) {
        DrawEdge(item.hDC, &r, edge, BF_RECT);
        InflateRect(&r, -1, -1);
    }
    const std::wstring text = wide(panel.Text());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colorRef(panel.Font().Color));
    HGDIOBJ old = SelectObject(item.hDC, fontHandle(panel.Font()));
    DrawTextW(item.hDC, text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TControl(AOwner, createChild(L"STATIC", SS_OWNERDRAW), TColor::clBtnFace)
{
    setDrawer(hwnd(this), drawPanel);
}

void TPanel::SetText(const String& Value)
{
    TControl::SetText(Value);
    InvalidateRect(hwnd(this), nullptr, TRUE);
}

void TPanel::UpdateFrame()
{
    InvalidateRect(hwnd(this), nullptr, TRUE);
}
