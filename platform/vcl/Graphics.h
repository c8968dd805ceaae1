// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/SysUtils.h"

// The colours a form definition may name. The system colours follow the
// desktop's palette, so a dark desktop gives a dark window.
enum class TColor {
    clBtnFace, // face of buttons; window and panel backgrounds
    clWindow, // background of text fields
    clWindowText, // text
    clNavy, // fixed dark blue, lightened where the background is dark
};

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

constexpr int DEFAULT_CHARSET = 1;

// A font as a form definition states it: its face, its character height in
// pixels (the letters without internal leading) and its style.
struct TFont
{
    String Name = "MS Sans Serif";
    int PixelHeight = 11;
    TFontStyles Style = 0;
    TColor Color = TColor::clWindowText;
    int Charset = DEFAULT_CHARSET;

    bool operator==(const TFont&) const = default;
};
