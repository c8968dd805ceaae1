// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Pictures the program shows at start, without an image decoder. Internal to
// the layer.

#include <QPixmap>

namespace vcl {

// A picture decoded at build time (see tools/rawimages.cpp).
struct RawImage
{
    const char* name;
    int width, height, bytesPerLine, format;
    const unsigned char* pixels;
    long long fileSize; // of the file it was decoded from
};
extern const RawImage rawImages[];
extern const int rawImageCount;

// The built-in picture of that name ("MAINICON", "glyph-close-16"); a null
// pixmap if there is none.
QPixmap builtinPixmap(const char* name);

// The key under which QPixmap(fileName) caches the picture of that file.
QString pixmapCacheKey(const QString& fileName);

// Caches the pictures the widget style draws from files, decoded at build
// time, or where the file is no longer the one built from, through the PNG
// reader alone: the first would otherwise look through every image plugin.
void preloadStylePictures();

} // namespace vcl
