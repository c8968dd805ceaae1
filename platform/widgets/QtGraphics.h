// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// How the layer's fonts and colours become Qt's. Internal to the layer.

#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vcl {

// The face that stands in for a font on this desktop.
QString mappedFamily(const TFont& font);

QFont toQFont(const TFont& font);

// Height of one line of text as the layout measures it: ascent and descent
// as the face is designed, whatever the hinting, each rounded up to whole
// pixels, so that no glyph is ever clipped.
int textHeight(const QFont& font);
int textWidth(const QFont& font, const QString& text);

// The font in which text fits into extent pixels. A face that stands in for
// the named one may be wider than the face the window was laid out in; it
// is condensed as far as needed. The named face itself is left as it is.
QFont fittedFont(const TFont& font, const QString& text, int extent);

// A colour against the given palette. clNavy keeps a contrast of at least
// 4.5:1 against the background it is drawn on.
QColor resolveColor(TColor color, const QPalette& palette, const QColor& background = {});

double contrastRatio(const QColor& a, const QColor& b);

inline QString qs(const String& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline String ss(const QString& text)
{
    return text.toStdString();
}

} // namespace vcl
