// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// What the form reader asks of the implementation it runs on. The reader
// itself is the same on every platform.

#include "vcl/Graphics.h"

#include <optional>

namespace vcl {

class FormHost
{
public:
    virtual ~FormHost() = default;

    // The definition embedded in the program under the file name, or none.
    virtual std::optional<String> definition(const String& fileName) const = 0;

    // The screen's resolution in the units the layout uses.
    virtual double screenPixelsPerInch() const = 0;

    // Height of one line of text in the font, as the layout measures it.
    virtual int textHeight(const TFont& font) const = 0;
};

// The implementation's host (widgets/QtFormHost.cpp, win32/WinFormHost.cpp).
const FormHost& formHost();

} // namespace vcl
