// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

class QString;
class QWidget;

namespace vcl::x11 {

// Sets the icon name also as the legacy ICCCM WM_ICON_NAME that older
// window managers and pagers still read, and _NET_WM_ICON_NAME, which a
// window Qt replaces during show misses: now, and whenever the native window
// is recreated. Safe before show.
void keepIconName(QWidget* window, const QString& name);

} // namespace vcl::x11
