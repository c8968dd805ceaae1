// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The Qt widget a control stands on. The public headers keep it opaque, so
// that they compile for every implementation of the layer.

#include "vcl/Controls.h"

#include <QWidget>

namespace vcl {

inline QWidget* widget(const TControl* control)
{
    return control ? static_cast<QWidget*>(control->Handle()) : nullptr;
}

template <class Pointer>
requires requires(const Pointer& p)
{
    p.get();
}
QWidget* widget(const Pointer& control)
{
    return widget(control.get());
}

} // namespace vcl
