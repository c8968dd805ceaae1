// SPDX-License-Identifier: MIT
#include "vcl/BitBtn.h"

#include "vcl/Form.h"
#include "win32/WinControls.h"

#include <array>
#include <string>

using namespace vcl::win32;

namespace {

// The name is the middle part of the resource name built in glyphBitmap. bkCustom yields nullptr,
// which glyphBitmap passes on, so drawButton centres the caption alone.
const char* glyphName(TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKind::bkRetry: return "RETRY";
    case TBitBtnKind::bkCancel: return "CANCEL";
    case TBitBtnKind::bkHelp: return "HELP";
    case TBitBtnKind::bkClose: return "CLOSE";
    case TBitBtnKind::bkCustom: break;
    }
    return nullptr;
}

// A glyph's picture from the program's resources (GLYPH_RETRY_16 and so on,
// 32 bits with alpha), its colours multiplied by their alpha once, as
// AlphaBlend wants them. Kept for the life of the process.
HBITMAP glyphBitmap(TBitBtnKind kind, int size)
{
    // Indexed by the kind's numeric value, which must stay below 5, then by size step. A failed
    // load leaves its slot null and is tried again at the next drawing.
    static std::array<std::array<HBITMAP, 3>, 5> cache{};
    const char* name = glyphName(kind);
    if (!name)
        return nullptr;
    // Picks the next larger picture, at most 32 pixels: a size of 20 (120 dpi) gives index 1, so
    // GLYPH_RETRY_24, which AlphaBlend then shrinks to 20.
    const int index = size <= 16 ? 0 : size <= 24 ? 1 : 2;
    HBITMAP& bitmap = cache[size_t(kind)][size_t(index)];
    if (bitmap)
        return bitmap;
    const std::wstring resource = wide(std::string("GLYPH_") + name + "_" + std::to_string(16 + 8 * index));
    bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION dib{};
    // The cache returns early on later calls, so the multiplication runs once per bitmap; a second
    // pass would darken it. A colour of 200 with alpha 128 becomes 100. Rows of 32-bit pixels have
    // no padding, so one index covers the picture.
    if (bitmap && GetObjectW(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBitsPixel == 32) {
        auto* pixels = static_cast<unsigned char*>(dib.dsBm.bmBits);
        for (long i = 0; i < long(dib.dsBm.bmWidth) * dib.dsBm.bmHeight; ++i) {
            unsigned char* p = pixels + 4 * i;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
        }
    }
    return bitmap;
}

// The glyph left of the caption, 4 pixels apart, the two centred together;
// the frame as the standard push button draws it.
void drawButton(TControl& control, const DRAWITEMSTRUCT& item)
{
    auto& button = static_cast<TBitBtn&>(control);
    const bool pushed = item.itemState & ODS_SELECTED;
    RECT r = item.rcItem;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const UINT dpi = windowDpi(item.hwndItem);
    const int glyphSize = MulDiv(16, int(dpi), 96);
    const int gap = MulDiv(4, int(dpi), 96);
    HBITMAP glyph = glyphBitmap(button.Kind(), glyphSize);

    HGDIOBJ oldFont = SelectObject(item.hDC, fontHandle(button.Font()));
    const std::wstring caption = wide(button.Text());
    RECT measured{0, 0, 0, 0};
    DrawTextW(item.hDC, caption.c_str(), int(caption.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;
    // The gap counts only between a glyph and a caption. At 96 dpi a caption 50 wide makes 16 + 4
    // + 50 = 70; in a button 100 wide the glyph starts at 15 and the caption at 35.
    const int total = (glyph ? glyphSize + (caption.empty() ? 0 : gap) : 0) + textWidth;
    const int shift = pushed ? 1 : 0;
    int x = r.left + (r.right - r.left - total) / 2 + shift;
    const int middle = (r.top + r.bottom) / 2 + shift;
    if (glyph) {
        BITMAP bm{};
        GetObjectW(glyph, sizeof bm, &bm);
        HDC source = CreateCompatibleDC(item.hDC);
        HGDIOBJ oldBitmap = SelectObject(source, glyph);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(item.hDC, x, middle - glyphSize / 2, glyphSize, glyphSize, source, 0, 0, bm.bmWidth, bm.bmHeight,
                   blend);
        // The cached bitmap outlives this context and can be selected into only one at a time, so
        // it is released before the context is deleted.
        SelectObject(source, oldBitmap);
        DeleteDC(source);
        x += glyphSize + gap;
    }
    // Adding the full height to the top keeps the odd pixel: a height of 15 runs from middle - 7
    // to middle + 8.
    RECT text{x, middle - textHeight / 2, x + textWidth, middle - textHeight / 2 + textHeight};
    SetBkMode(item.hDC, TRANSPARENT);
    const bool enabled = !(item.itemState & ODS_DISABLED);
    SetTextColor(item.hDC, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // The Alt letter is underlined always, not only once Alt is pressed.
    DrawTextW(item.hDC, caption.c_str(), int(caption.size()), &text, DT_SINGLELINE | DT_LEFT);
    SelectObject(item.hDC, oldFont);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(item.hDC, &focus);
    }
}

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner)
    : TControl(AOwner, createChild(L"BUTTON", WS_TABSTOP | BS_OWNERDRAW), TColor::clBtnFace)
{
    // With BS_OWNERDRAW the button paints nothing itself; the function is kept as a window
    // property, which drawerOf reads back.
    setDrawer(hwnd(this), drawButton);
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    m_kind = Value;
    UpdateCaption();
}

// The base SetText leaves m_captionStored alone, so the platform's word never counts as a caption
// of the button's own.
void TBitBtn::UpdateCaption()
{
    // A close button without a caption of its own shows the platform's word.
    if (!m_captionStored && m_kind == TBitBtnKind::bkClose)
        TControl::SetText("&Schließen");
    // The glyph depends on the kind, so a repaint is due even when the text stays the same.
    InvalidateRect(hwnd(this), nullptr, TRUE);
}

